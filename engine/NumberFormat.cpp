#include "NumberFormat.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

NumberFormat::NumberFormat(QString thousandsSeparator, QString decimalSeparator)
    : m_thousands(std::move(thousandsSeparator))
    , m_decimal(std::move(decimalSeparator))
{
}

NumberFormat NumberFormat::system()
{
    const QLocale locale = QLocale::system();
    return NumberFormat(locale.groupSeparator(), locale.decimalPoint());
}

QString NumberFormat::format(double value, int decimals, int width) const
{
    QString text;
    text.reserve(std::max(width, 24));
    append(text, value, decimals, width);
    return text;
}

void NumberFormat::append(QString& text, double value, int decimals, int width) const
{
    // The digits as printf's "%.*f" gives them; the largest double has 309
    // integer digits.
    char digits[400];
    // A whole count (most figures) has the digits of its integer, which are
    // quicker to make than a double's.
    const double magnitude = std::fabs(value);
    const bool whole = decimals == 0 && magnitude < 9.0e15 && magnitude == std::trunc(magnitude);
    const auto [digitsEnd, error] = whole
        ? std::to_chars(digits, digits + sizeof digits, static_cast<long long>(magnitude))
        : std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, decimals);
    const int length = error == std::errc{} ? static_cast<int>(digitsEnd - digits) : 0;
    const char* point = std::find(digits, digits + length, '.');
    if (point == digits + length)
        point = nullptr;
    const int integerDigits = point ? static_cast<int>(point - digits) : length;
    const bool negative = std::signbit(value) && value != 0;

    // The blanks go first, so the length is worked out before anything is written.
    const qsizetype separators = integerDigits > 0 ? (integerDigits - 1) / 3 : 0;
    const qsizetype size = (negative ? 1 : 0) + integerDigits + separators * m_thousands.size()
        + (point ? m_decimal.size() + (length - integerDigits - 1) : 0);
    for (qsizetype i = size; i < width; ++i)
        text += QLatin1Char(' ');

    if (negative)
        text += QLatin1Char('-');
    for (int i = 0; i < integerDigits; ++i) {
        if (i > 0 && (integerDigits - i) % 3 == 0)
            text += m_thousands;
        text += QLatin1Char(digits[i]);
    }
    if (point) {
        text += m_decimal;
        text += QLatin1StringView(point + 1, digits + length);
    }
}
