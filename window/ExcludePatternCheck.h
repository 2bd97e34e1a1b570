#pragma once

#include <QString>

// The window's way to ExcludePatterns' one check and its one wording, for
// the options box, its dialog and the settings file: patterns are typed as
// text and matched on the names' bytes.
namespace ExcludePatternCheck {

// Why `pattern` cannot be used, worded as every refusal of a pattern is
// (with its line when `lineNumber` is given), in the user's language; empty
// when it can.
QString errorFor(const QString& pattern, int lineNumber = 0);

} // namespace ExcludePatternCheck
