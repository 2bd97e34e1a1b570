#pragma once

#include "ReportByteStream.h"
#include "ReportDocument.h"

// The report of a run whose standard output carries its scan instead
// (--save-scan=-): written nowhere.
class DiscardedDocument : public ReportDocument, public ReportByteStream {
public:
    void clear() override {}
    void write(const QString&) override {}
    void write(std::string_view) override {}
    void close() override {}
};
