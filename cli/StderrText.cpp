/*
 * Replaces control characters one for one, so a text keeps its length.
 */
#include "StderrText.h"

namespace StderrText {

QString visible(QString text)
{
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0))
            c = QLatin1Char('?');
    }
    return text;
}

void writeLine(std::FILE* stream, const QString& line)
{
    // The line end is added after the replacement, which would turn it into '?'.
    const QByteArray bytes = visible(line).toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

} // namespace StderrText
