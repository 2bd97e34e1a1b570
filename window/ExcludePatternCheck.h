#pragma once

#include <QString>

// Whether an exclude pattern can be used, in one place for the options box,
// its dialog and the settings file.
namespace ExcludePatternCheck {

// Why `pattern` cannot be used; empty when it can.
QString errorFor(const QString& pattern);

} // namespace ExcludePatternCheck
