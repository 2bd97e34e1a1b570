#pragma once

#include "ReportDocument.h"

#include <cstdio>

// The report written straight to a stream as UTF-8, piece by piece, so that
// memory does not grow with the report. A failed write ends the run.
class StreamDocument : public ReportDocument {
public:
    explicit StreamDocument(std::FILE* stream);

    void clear() override;
    void write(const QString& text) override;
    void close() override;

private:
    void check();

    std::FILE* m_stream;
};
