#include "ExcludePatternCheck.h"

#include "ExcludePatterns.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <string>

namespace ExcludePatternCheck {

QString errorFor(const QString& pattern)
{
    // Patterns are matched on the names' bytes, as the walk reads them.
    const QByteArray bytes = QFile::encodeName(pattern);
    const std::string problem = ExcludePatterns::problemWith(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (problem.empty())
        return {};
    return QCoreApplication::translate("ExcludePatternCheck", problem.c_str());
}

} // namespace ExcludePatternCheck
