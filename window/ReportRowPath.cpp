#include "ReportRowPath.h"

#include <sys/stat.h>

namespace {

// The cell classes of the report's rows (engine/ReportTexts).
const QString kFolderSizeClass = QStringLiteral("Num");
const QString kFileSizeClass = QStringLiteral("File");
// The level of the start folder's row when only top-level totals are shown;
// that row names the start folder by its full path.
const QString kMainLevel = QStringLiteral("Main");

bool isRealFolder(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::optional<ReportRowPath> ReportRowPath::of(const ReportIndex::Row& row)
{
    if (row.cells.size() == 5 && row.cells.front().cls == kFolderSizeClass) {
        if (row.cells[1].plainText() == kMainLevel)
            return ReportRowPath(Kind::Folder, QStringLiteral("./"));
        const QString path = row.cells.back().plainText();
        if (path.startsWith(QLatin1String("./")))
            return ReportRowPath(Kind::Folder, path);
    }
    if (row.cells.size() == 2 && row.cells.front().cls == kFileSizeClass) {
        const QString path = row.cells.back().plainText();
        if (path.startsWith(QLatin1String("./")))
            return ReportRowPath(Kind::File, path);
    }
    return std::nullopt;
}

QString ReportRowPath::fullText(const QString& startFolder) const
{
    const QString base = startFolder.endsWith(QLatin1Char('/')) ? startFolder.chopped(1) : startFolder;
    return base + m_relative.mid(1);
}

QByteArray ReportRowPath::deepestExactFolder(const QByteArray& startFolder) const
{
    QString folder = m_relative.mid(2);
    if (m_kind == Kind::File)
        folder.truncate(std::max<qsizetype>(0, folder.lastIndexOf(QLatin1Char('/'))));
    QByteArray path = startFolder.endsWith('/') && startFolder.size() > 1 ? startFolder.chopped(1) : startFolder;
    for (const QString& step : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A name shown with U+FFFD cannot be spelled back into its bytes.
        if (step.contains(QChar::ReplacementCharacter))
            break;
        const QByteArray next = (path == "/" ? path : path + '/') + step.toUtf8();
        if (!isRealFolder(next))
            break;
        path = next;
    }
    return path;
}
