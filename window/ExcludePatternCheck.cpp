#include "ExcludePatternCheck.h"

#include <QCoreApplication>

namespace ExcludePatternCheck {

QString errorFor(const QString& pattern)
{
    if (pattern.isEmpty())
        return QCoreApplication::translate("ExcludePatternCheck", "An empty pattern matches nothing.");
    return {};
}

} // namespace ExcludePatternCheck
