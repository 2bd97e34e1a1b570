#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class RecordedReport;
class TWebBrowser;

// The formats the report pane saves a report in, each with its file
// dialog's filter. Another format is one more entry in the list.
namespace ReportFileFormats {

struct Format {
    const char* filterText; // the file dialog's filter as written; filter() is the one shown
    QString suffix;         // added to a name that does not end in one of `extensions`
    QStringList extensions; // the name's extensions that choose this format (any case)
    bool needsRows = false; // written from the run's recorded rows, not the document
    // The file's bytes, from the pane's document or the recorded rows (given
    // and ended when needsRows).
    std::function<QByteArray(const TWebBrowser& pane, const RecordedReport* rows)> bytes;

    // The filter as the file dialog lists it, in the user's language.
    QString filter() const;
};

const std::vector<Format>& all();
// The format of a filter the dialog offered; the first one for any other.
const Format& forFilter(const QString& filter);
// The format a file name's extension chooses, if it is one of the formats'.
const Format* forName(const QString& fileName);
// The format a report saved as `path` with `filter` chosen is written in:
// the name's extension decides, else the filter.
const Format& forTarget(const QString& path, const QString& filter);
// The name a report is saved under: `path` where its extension chooses a
// format, else `path` with the filter's extension added.
QString targetPath(const QString& path, const QString& filter);
QStringList filters();

} // namespace ReportFileFormats
