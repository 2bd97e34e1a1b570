#pragma once

#include "RecordsFormat.h"

#include <string>

class ReportByteStream;

// The report as JSON records that stand alone (see RunRecords): one object
// a line (NDJSON), LF line ends, the totals record last:
//
//   {"kind":"folder","host":"web1","start":"/srv","start_base64":null,"started":"2026-12-18T01:37:41.123Z",
//    "path":"./www/","path_base64":null,"level":1,"size_kB":153,"size_B":153712,"files":3,"folders":2,
//    "step":null,"max_level":null}
//
// or, framed as an object, the same records as the rows and totals of
// {"list":"folders","rows":[...],"totals":{...}}. A run ended by an error
// still writes its totals record, with status "error".
class JsonRecordsFormat : public RecordsFormat {
public:
    enum class Framing : std::uint8_t { Lines, Object };

    JsonRecordsFormat(ReportByteStream& stream, const RunFacts& facts, Framing framing);

    void begin(bool fileList) override;
    void finish(const ReportTotals& totals) override;

private:
    void startRecord() override;
    void endRecord() override;
    void key(std::string_view name);

    void text(std::string_view key, std::string_view utf8) override;
    void none(std::string_view key) override;
    void number(std::string_view key, const ExactSum& value) override;
    void number(std::string_view key, double value) override;
    void digits(std::string_view key, std::string_view digits) override;
    void boolean(std::string_view key, bool value) override;
    void texts(std::string_view key, const std::vector<std::string>& utf8) override;

    ReportByteStream& m_stream;
    const Framing m_framing;
    bool m_firstRow = true;
    bool m_firstKey = true;
    std::string m_line; // reused for every record
};
