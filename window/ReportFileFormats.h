#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class RecordedReport;
class TWebBrowser;

// The formats the report pane saves a report in, each with its file
// dialog's filter. Another format is one more entry in the list.
namespace ReportFileFormats {

struct Format {
    QString filter;         // as the file dialog lists it
    QString suffix;         // added to a name given without one
    bool needsRows = false; // written from the run's recorded rows, not the document
    // The file's bytes, from the pane's document or the recorded rows (given
    // and ended when needsRows).
    std::function<QByteArray(const TWebBrowser& pane, const RecordedReport* rows)> bytes;
};

const std::vector<Format>& all();
// The format of a filter the dialog offered; the first one for any other.
const Format& forFilter(const QString& filter);
QStringList filters();

} // namespace ReportFileFormats
