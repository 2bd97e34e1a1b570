/*
 * Holds the table of formats a report can be saved in and picks one by file name or dialog filter.
 * A recognised extension wins over the filter in both forTarget() and targetPath(), so the name
 * and the contents agree. The chosen entry's function makes the file's bytes in memory, from the
 * pane's text or from the recorded rows.
 */
#include "ReportFileFormats.h"

#include "IODeviceByteStream.h"
#include "RecordedReport.h"
#include "TWebBrowser.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QStringList>

namespace ReportFileFormats {

namespace {

// What `write` puts out, as bytes.
template <typename Write>
QByteArray written(Write&& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    IODeviceByteStream stream(buffer);
    write(stream);
    return bytes;
}

} // namespace

QString Format::filter() const
{
    // Translated at each call, since the table keeps only the source text.
    return QCoreApplication::translate("ReportFileFormats", filterText);
}

const std::vector<Format>& all()
{
    // Built once and never changed, so the references and pointers handed out below stay valid.
    // The order matters: forFilter() falls back to the first entry.
    static const std::vector<Format> formats = {
        // The document exactly as the run wrote it: UTF-8 with CR LF line ends.
        {QT_TRANSLATE_NOOP("ReportFileFormats", "HTML document (*.html *.htm)"), QStringLiteral("html"),
         {QStringLiteral("html"), QStringLiteral("htm")}, false,
         [](const TWebBrowser& pane, const RecordedReport*) { return pane.documentText().toUtf8(); }},
        // The same rows as `treeweigh-report --format csv` and `--format json`.
        {QT_TRANSLATE_NOOP("ReportFileFormats", "CSV table (*.csv)"), QStringLiteral("csv"), {QStringLiteral("csv")}, true,
         [](const TWebBrowser&, const RecordedReport* rows) {
             return written([rows](ReportByteStream& stream) { rows->writeCsv(stream); });
         }},
        {QT_TRANSLATE_NOOP("ReportFileFormats", "JSON document (*.json)"), QStringLiteral("json"), {QStringLiteral("json")}, true,
         [](const TWebBrowser&, const RecordedReport* rows) {
             return written([rows](ReportByteStream& stream) { rows->writeJson(stream); });
         }},
    };
    return formats;
}

const Format& forFilter(const QString& filter)
{
    for (const Format& format : all())
        if (format.filter() == filter)
            return format;
    return all().front();
}

const Format* forName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // A dot before the last slash belongs to a folder: in "/a.b/report" the dot is at 2 and the
    // slash at 4.
    if (dot < 0 || dot < slash)
        return nullptr;
    const QString extension = fileName.mid(dot + 1);
    for (const Format& format : all())
        if (format.extensions.contains(extension, Qt::CaseInsensitive))
            return &format;
    return nullptr;
}

const Format& forTarget(const QString& path, const QString& filter)
{
    const Format* named = forName(path);
    return named ? *named : forFilter(filter);
}

QString targetPath(const QString& path, const QString& filter)
{
    // With the CSV filter, "out.txt" becomes "out.txt.csv", while "out.HTM" stays and is written
    // as HTML.
    return forName(path) ? path : path + QLatin1Char('.') + forFilter(filter).suffix;
}

QStringList filters()
{
    QStringList list;
    for (const Format& format : all())
        list << format.filter();
    return list;
}

} // namespace ReportFileFormats
