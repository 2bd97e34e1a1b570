/*
 * Reads the whole file into memory first, then splits it into lines, so the size limit is settled
 * before a pattern is looked at. Each line kept has passed the length check and
 * ExcludePatterns::refusalOf; the first that fails ends the reading with a message naming its
 * line.
 */
#include "ExcludeFile.h"

#include "ExcludePatterns.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ExcludeFile {

// The limits as the messages and --help write them.
static_assert(kMaxBytes == 1'048'576 && kMaxLineBytes == 8'192);

// On a refusal, the patterns of earlier lines stay in `patterns`: a caller must not use the list
// then.
QString readPatterns(const QByteArray& fileName, std::vector<std::string>& patterns)
{
    const QString shownName = QString::fromUtf8(fileName);
    const auto closer = [](std::FILE* f) { std::fclose(f); };
    const std::unique_ptr<std::FILE, decltype(closer)> file(std::fopen(fileName.constData(), "rbe"), closer);
    const auto readFailure = [&] {
        return QStringLiteral("cannot read the exclude file %1: %2")
            .arg(shownName, QString::fromLocal8Bit(std::strerror(errno)));
    };
    if (!file)
        return readFailure();
    // One byte past the limit tells a file that is too large.
    std::string contents;
    char buffer[65536];
    while (contents.size() <= kMaxBytes) {
        // After exactly 1,048,576 bytes one more is asked for: getting it makes the file too
        // large, getting none means it just fits.
        const std::size_t wanted = std::min(sizeof buffer, kMaxBytes + 1 - contents.size());
        const std::size_t n = std::fread(buffer, 1, wanted, file.get());
        if (n == 0)
            break;
        contents.append(buffer, n);
    }
    if (std::ferror(file.get()))
        return readFailure();
    if (contents.size() > kMaxBytes)
        return QStringLiteral("the exclude file %1 is larger than 1 MiB (%2 bytes)")
            .arg(shownName, QStringLiteral("1,048,576"));

    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < contents.size();) {
        // Without a final line end, find gives npos and the end of the contents is taken, so the
        // last line counts too.
        const std::size_t end = std::min(contents.find('\n', start), contents.size());
        const std::string_view line(contents.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        // Checked before comments are skipped, so an overlong comment is refused as well.
        if (line.size() > kMaxLineBytes)
            return QStringLiteral("line %1 of the exclude file %2 is longer than 8 KiB (%3 bytes)")
                .arg(QString::number(lineNumber), shownName, QStringLiteral("8,192"));
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = " on line " + std::to_string(lineNumber) + " of " + fileName.toStdString();
        if (const std::string refusal = ExcludePatterns::refusalOf(line, where); !refusal.empty())
            return QString::fromStdString(refusal);
        patterns.emplace_back(line);
    }
    return {};
}

} // namespace ExcludeFile
