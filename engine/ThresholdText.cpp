/*
 * Reads a typed megabyte figure by hand, first stripping blanks and sign, then taking either a
 * hexadecimal or a decimal path. Both demand that digits run to the very end, so "5 " and "5.5"
 * give 0.
 */
#include "ThresholdText.h"

#include "CheckedArithmetic.h"

#include <charconv>

std::int32_t thresholdTextToInt(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;

    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }

    const auto startsWith = [&](const char* prefix) {
        return text.mid(i).startsWith(QLatin1String(prefix));
    };
    qsizetype hexStart = -1;
    if (startsWith("0x") || startsWith("0X"))
        hexStart = i + 2;
    else if (startsWith("$") || startsWith("x") || startsWith("X"))
        hexStart = i + 1;

    if (hexStart >= 0) {
        // Latin-1 bytes: anything outside it becomes '?', which is no digit.
        const QByteArray digits = text.mid(hexStart).toLatin1();
        if (digits.size() < 1 || digits.size() > 8)
            return 0;
        std::uint32_t value = 0;
        const char* const end = digits.constData() + digits.size();
        // Unsigned parsing takes no sign or second prefix, so "$-5" stops at once and gives 0.
        const auto [stop, error] = std::from_chars(digits.constData(), end, value, 16);
        if (error != std::errc{} || stop != end)
            return 0;
        // Eight digits are a 32-bit pattern; negation wraps like the hardware.
        return static_cast<std::int32_t>(negative ? 0u - value : value);
    }

    // Empty text, blanks alone or a lone sign end here.
    if (i >= n)
        return 0;
    std::int64_t value = 0;
    for (qsizetype k = i; k < n; ++k) {
        const char16_t u = text[k].unicode();
        if (u < '0' || u > '9')
            return 0;
        value = value * 10 + (u - '0');
        // Lets 2147483648 through, since "-2147483648" is valid, and stops before a long text can
        // overflow 64 bits.
        if (value > std::int64_t{INT32_MAX} + 1)
            return 0;
    }
    if (negative)
        value = -value;
    // Without a minus sign 2147483648 is one too many and gives 0.
    if (value > INT32_MAX || value < INT32_MIN)
        return 0;
    return static_cast<std::int32_t>(value);
}

std::int32_t thresholdTextToThousands(const QString& text)
{
    // 2147483 still fits as 2147483000; 2147484 raises the error.
    return checked::mul(thresholdTextToInt(text), 1000);
}
