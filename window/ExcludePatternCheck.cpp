#include "ExcludePatternCheck.h"

#include "ExcludePatterns.h"

#include <QByteArray>
#include <QFile>

#include <string>

namespace ExcludePatternCheck {

QString errorFor(const QString& pattern, int lineNumber)
{
    // Patterns are matched on the names' bytes, as the walk reads them.
    const QByteArray bytes = QFile::encodeName(pattern);
    const std::string where = lineNumber > 0 ? " on line " + std::to_string(lineNumber) : std::string();
    return QString::fromStdString(
        ExcludePatterns::refusalOf(std::string_view(bytes.constData(), std::size_t(bytes.size())), where));
}

} // namespace ExcludePatternCheck
