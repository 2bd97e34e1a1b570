#include "NumberFormat.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstring>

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
    // The largest double has 309 integer digits.
    char digits[400];
    const int length = std::snprintf(digits, sizeof digits, "%.*f", decimals, std::fabs(value));
    const char* point = std::strchr(digits, '.');
    const int integerDigits = point ? static_cast<int>(point - digits) : length;

    QString text;
    text.reserve(length + integerDigits / 3 * m_thousands.size() + 2);
    if (std::signbit(value) && value != 0)
        text += QLatin1Char('-');
    for (int i = 0; i < integerDigits; ++i) {
        if (i > 0 && (integerDigits - i) % 3 == 0)
            text += m_thousands;
        text += QLatin1Char(digits[i]);
    }
    if (point) {
        text += m_decimal;
        text += QLatin1String(point + 1);
    }
    if (text.size() < width)
        text.prepend(QString(width - text.size(), QLatin1Char(' ')));
    return text;
}
