/*
 * Holds what is known of the opened scan files and turns them into a folder source for each run.
 * open() reads every file's head and replaces the list only when all of them pass; the texts are
 * then made from that list without touching the files. source() opens the files again with new
 * readers, which stay owned here.
 */
#include "OpenedScans.h"

#include "LevelTable.h"
#include "MergedScansFolderSource.h"
#include "NcduJsonReader.h"
#include "ScanFileError.h"
#include "ScanFileFolderSource.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

// Defined here, where NcduJsonReader is a complete type, as the unique_ptrs to it need for
// deleting.
OpenedScans::OpenedScans() = default;
OpenedScans::~OpenedScans() = default;

QString OpenedScans::open(const QStringList& files)
{
    // Filled aside, so that a file that fails leaves the scans opened before in place.
    std::vector<Scan> scans;
    std::vector<std::string> labels;
    for (const QString& file : files) {
        const std::string path = QFile::encodeName(file).toStdString();
        try {
            const NcduJsonReader reader(path, TLevelTable::kDeepestWalk);
            const std::string label = MergedScansFolderSource::labelOf(reader);
            for (std::size_t i = 0; i < labels.size(); ++i)
                if (labels[i] == label)
                    return tr("%1 and %2 are both scans of %3: open them one at a time.")
                        .arg(QString::fromStdString(scans[i].file), file, QString::fromStdString(label));
            // Both lists grow together, so labels[i] belongs to scans[i], which the message above
            // relies on.
            labels.push_back(label);
            scans.push_back({path, reader.root().name, reader.metadata().host, reader.metadata().timestamp});
        } catch (const ScanFileError& error) {
            return tr("%1 cannot be shown:\n%2").arg(file, QString::fromUtf8(error.what()));
        }
    }
    m_scans = std::move(scans);
    return {};
}

void OpenedScans::close()
{
    m_scans.clear();
    m_readers.clear();
}

QString OpenedScans::startText() const
{
    return QString::fromUtf8(startBytes());
}

QByteArray OpenedScans::startBytes() const
{
    if (m_scans.size() == 1)
        return QByteArray::fromStdString(m_scans.front().root);
    return QByteArray::number(qsizetype(m_scans.size())) + " scans";
}

QString OpenedScans::description() const
{
    if (m_scans.size() != 1) {
        QStringList names;
        for (const Scan& scan : m_scans)
            names << QFileInfo(QString::fromStdString(scan.file)).fileName();
        // The names go in last: a "%2" in a file name would otherwise be taken for a place to
        // fill.
        return tr("%1 scans: %2").arg(m_scans.size()).arg(names.join(QStringLiteral(", ")));
    }
    const Scan& scan = m_scans.front();
    const QString file = QFileInfo(QString::fromStdString(scan.file)).fileName();
    const QString when = QLocale::system().toString(QDateTime::fromSecsSinceEpoch(scan.timestamp), QLocale::ShortFormat);
    if (scan.host.empty())
        return tr("Scan %1 of %2, saved %3").arg(file, QString::fromStdString(scan.root), when);
    return tr("Scan %1 of %2 on %3, saved %4")
        .arg(file, QString::fromStdString(scan.root), QString::fromStdString(scan.host), when);
}

std::unique_ptr<FolderSource> OpenedScans::source(const WalkRules* rules)
{
    // Drops the readers of the run before. An exception from a reader is not caught here, unlike
    // in open(), and reaches the caller.
    m_readers.clear();
    for (const Scan& scan : m_scans)
        m_readers.push_back(std::make_unique<NcduJsonReader>(scan.file, TLevelTable::kDeepestWalk));
    if (m_readers.size() == 1)
        return std::make_unique<ScanFileFolderSource>(*m_readers.front(), rules);
    return std::make_unique<MergedScansFolderSource>(m_readers, rules);
}
