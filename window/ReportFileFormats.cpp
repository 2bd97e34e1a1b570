#include "ReportFileFormats.h"

#include "TWebBrowser.h"

#include <QStringList>

namespace ReportFileFormats {

const std::vector<Format>& all()
{
    static const std::vector<Format> formats = {
        // The document exactly as the run wrote it: UTF-8 with CR LF line ends.
        {QStringLiteral("HTML document (*.html *.htm)"), QStringLiteral("html"),
         [](const TWebBrowser& pane) { return pane.documentText().toUtf8(); }},
    };
    return formats;
}

const Format& forFilter(const QString& filter)
{
    for (const Format& format : all())
        if (format.filter == filter)
            return format;
    return all().front();
}

QStringList filters()
{
    QStringList list;
    for (const Format& format : all())
        list << format.filter;
    return list;
}

} // namespace ReportFileFormats
