#pragma once

#include "RecordsFormat.h"

#include <string>

class ReportByteStream;

// The report as CSV records that stand alone (see RunRecords): RFC 4180,
// CR LF line ends, a header line of every key of the totals record, each row
// a line of all of them (its own filled, the totals record's empty), the
// totals line last. Valid UTF-8 throughout: a name that is not UTF-8 shows
// U+FFFD in its text, and its bytes in base64 in the column beside it. An
// empty field is a value that does not apply; a list is a JSON array.
class CsvRecordsFormat : public RecordsFormat {
public:
    CsvRecordsFormat(ReportByteStream& stream, const RunFacts& facts);

    void begin(bool fileList) override;
    void finish(const ReportTotals& totals) override;

private:
    void startRecord() override;
    void endRecord() override;
    void field();

    void text(std::string_view key, std::string_view utf8) override;
    void none(std::string_view key) override;
    void number(std::string_view key, const ExactSum& value) override;
    void number(std::string_view key, double value) override;
    void digits(std::string_view key, std::string_view digits) override;
    void boolean(std::string_view key, bool value) override;
    void texts(std::string_view key, const std::vector<std::string>& utf8) override;

    ReportByteStream& m_stream;
    std::size_t m_fields = 0; // written on the current line
    std::string m_line;       // reused for every line
};
