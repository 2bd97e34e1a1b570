#pragma once

#include "ReportIndex.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The path a report row names, read back from the row's text: a folder row
// names a folder ("./Docs/", the start folder "./"), a file row a file
// ("./Docs/a.txt"). The text is what the report shows, so it is not always
// the name on disk: bytes that are not UTF-8 read U+FFFD, and runs of blanks
// read as one.
class ReportRowPath {
public:
    enum class Kind { Folder, File };

    // The path of a folder or file row; nothing for the header and debug rows.
    static std::optional<ReportRowPath> of(const ReportIndex::Row& row);

    Kind kind() const { return m_kind; }
    // "./" and the path below the start folder, as the row shows it.
    const QString& relative() const { return m_relative; }

    // The start folder's text (without a closing slash, except for "/")
    // joined with the path below it.
    QString fullText(const QString& startFolder) const;

    // The folder the row is about (a file row: the folder it lies in), as
    // the file system names it: from `startFolder`'s bytes down, as deep as
    // the row's text names existing folders exactly.
    QByteArray deepestExactFolder(const QByteArray& startFolder) const;

private:
    ReportRowPath(Kind kind, QString relative) : m_kind(kind), m_relative(std::move(relative)) {}

    Kind m_kind;
    QString m_relative;
};
