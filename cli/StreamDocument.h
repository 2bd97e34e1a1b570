#pragma once

#include "ReportByteStream.h"
#include "ReportDocument.h"

#include <cstdio>
#include <string>

// The report written straight to a stream, piece by piece, so that memory
// does not grow with the report: HTML text as UTF-8, or the bytes of a CSV
// or JSON report. A failed write ends the run.
class StreamDocument : public ReportDocument, public ReportByteStream {
public:
    explicit StreamDocument(std::FILE* stream);

    void clear() override;
    void write(const QString& text) override;
    void write(std::string_view bytes) override;
    void close() override;
    ReportByteStream* utf8Stream() override { return this; }

private:
    void check();

    std::FILE* m_stream;
    std::string m_bytes; // the UTF-8 of the piece being written
};
