#include "ExcludePatternCheck.h"

#include "ExcludePatterns.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <string>

namespace ExcludePatternCheck {

namespace {

// The reasons as ExcludePatterns::problemWith words them, for the
// translations: the window shows a reason in the user's language.
[[maybe_unused]] const char* const kReasons[] = {
    QT_TRANSLATE_NOOP("ExcludePatternCheck", "the pattern is empty"),
    QT_TRANSLATE_NOOP("ExcludePatternCheck", "the pattern holds a NUL byte"),
    QT_TRANSLATE_NOOP("ExcludePatternCheck", "a backslash at the end escapes nothing"),
    QT_TRANSLATE_NOOP("ExcludePatternCheck", "a '[' is not closed by ']' (write \\[ for the character itself)"),
    QT_TRANSLATE_NOOP("ExcludePatternCheck", "paths are matched from the start folder, as ./a/b, not from the root"),
    QT_TRANSLATE_NOOP("ExcludePatternCheck", "a path is matched as ./a/b: start the pattern with ./"),
    QT_TRANSLATE_NOOP("ExcludePatternCheck", "a path is matched without its closing '/': leave it out"),
};

} // namespace

QString errorFor(const QString& pattern, int lineNumber)
{
    // Patterns are matched on the names' bytes, as the walk reads them.
    const QByteArray bytes = QFile::encodeName(pattern);
    const std::string problem = ExcludePatterns::problemWith(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (problem.empty())
        return {};
    // In English, the wording of ExcludePatterns::refusalOf, as the command
    // line tool words it.
    const QString shown = QString::fromUtf8(bytes);
    const QString reason = QCoreApplication::translate("ExcludePatternCheck", problem.c_str());
    if (lineNumber > 0)
        return QCoreApplication::translate("ExcludePatternCheck", "bad exclude pattern '%1' on line %2: %3")
            .arg(shown, QString::number(lineNumber), reason);
    return QCoreApplication::translate("ExcludePatternCheck", "bad exclude pattern '%1': %2").arg(shown, reason);
}

} // namespace ExcludePatternCheck
