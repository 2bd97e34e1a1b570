#pragma once

#include <QString>

// The document a scan run writes its report into: cleared, appended to in
// call order, closed. A refused call raises an exception that ends the run.
class ReportByteStream;

class ReportDocument {
public:
    virtual ~ReportDocument() = default;
    virtual void clear() = 0;
    virtual void write(const QString& text) = 0;
    // One whole table row of the report. A document that keeps its rows
    // elsewhere (the report pane, which paints them from the run's recorded
    // rows) may lay it out and let the text go.
    virtual void writeRow(const QString& text) { write(text); }
    // The stream the document writes its text to as UTF-8, where it is one:
    // a row may then go there as its UTF-8 bytes. None by default.
    virtual ReportByteStream* utf8Stream() { return nullptr; }
    virtual void close() = 0;
};
