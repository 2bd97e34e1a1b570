#pragma once

#include <QString>

// The document a scan run writes its report into: cleared, appended to in
// call order, closed. A refused call raises an exception that ends the run.
class ReportDocument {
public:
    virtual ~ReportDocument() = default;
    virtual void clear() = 0;
    virtual void write(const QString& text) = 0;
    virtual void close() = 0;
};
