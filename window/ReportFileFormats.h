#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class TWebBrowser;

// The formats the report pane saves a report in, each with its file
// dialog's filter. Another format is one more entry in the list.
namespace ReportFileFormats {

struct Format {
    QString filter;         // as the file dialog lists it
    QString suffix;         // added to a name given without one
    std::function<QByteArray(const TWebBrowser& pane)> bytes;
};

const std::vector<Format>& all();
// The format of a filter the dialog offered; the first one for any other.
const Format& forFilter(const QString& filter);
QStringList filters();

} // namespace ReportFileFormats
