#pragma once

#include <QString>

#include <cstdint>

// The size entry's text as a whole number of megabytes: optional leading
// blanks, an optional sign, then decimal digits or up to eight hexadecimal
// digits after "$", "x", "X", "0x" or "0X" (two's complement), and nothing
// after them. Any other text gives 0, never an error.
std::int32_t thresholdTextToInt(const QString& text);

// The same as the walk's threshold: thousands of bytes, multiplied in
// checked 32-bit arithmetic (EIntOverflow where it does not fit).
std::int32_t thresholdTextToThousands(const QString& text);
