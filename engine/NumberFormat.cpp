#include "NumberFormat.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

NumberFormat::NumberFormat(QString thousandsSeparator, QString decimalSeparator)
    : m_thousands(std::move(thousandsSeparator))
    , m_decimal(std::move(decimalSeparator))
    , m_thousandsUtf8(m_thousands.toStdString())
    , m_decimalUtf8(m_decimal.toStdString())
{
}

NumberFormat NumberFormat::system()
{
    const QLocale locale = QLocale::system();
    return NumberFormat(locale.groupSeparator(), locale.decimalPoint());
}

namespace {

// The largest double has 309 integer digits.
constexpr std::size_t kMostDigits = 400;

// The digits of |value| as printf's "%.*f" gives them, into `digits` (room
// for kMostDigits); returns how many. A whole count (most figures) has the
// digits of its integer, which are quicker to make than a double's.
std::size_t digitsOf(double value, int decimals, char* digits)
{
    const double magnitude = std::fabs(value);
    const bool whole = decimals == 0 && magnitude < 9.0e15 && magnitude == std::trunc(magnitude);
    const auto [digitsEnd, error] = whole
        ? std::to_chars(digits, digits + kMostDigits, static_cast<long long>(magnitude))
        : std::to_chars(digits, digits + kMostDigits, magnitude, std::chars_format::fixed, decimals);
    return error == std::errc{} ? static_cast<std::size_t>(digitsEnd - digits) : 0;
}

} // namespace

QString NumberFormat::format(double value, int decimals, int width) const
{
    QString text;
    text.reserve(std::max(width, 24));
    append(text, value, decimals, width);
    return text;
}

void NumberFormat::append(QString& text, double value, int decimals, int width) const
{
    char digits[kMostDigits];
    const int length = static_cast<int>(digitsOf(value, decimals, digits));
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

char* NumberFormat::writeCountUtf8(char* at, std::uint64_t count, int width) const
{
    char digits[24];
    char* const end = std::to_chars(digits, digits + sizeof digits, count).ptr;
    return writeGroupedUtf8(at, digits, static_cast<std::size_t>(end - digits), width, {});
}

char* NumberFormat::writeThousandthsUtf8(char* at, std::uint64_t thousandths, int width) const
{
    char digits[24];
    char* const end = std::to_chars(digits, digits + sizeof digits, thousandths / 1000).ptr;
    const auto fraction = static_cast<unsigned>(thousandths % 1000);
    const char decimals[3] = {static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                              static_cast<char>('0' + fraction % 10)};
    return writeGroupedUtf8(at, digits, static_cast<std::size_t>(end - digits), width,
                            std::string_view(decimals, sizeof decimals));
}

// The integer digits with the thousands separators, then the decimal
// separator and `decimals` (if any), after the blanks that pad the text's
// units to `width`: figures without a sign, byte by byte, the pieces being
// a few bytes each.
char* NumberFormat::writeGroupedUtf8(char* at, const char* digits, std::size_t integerDigits, int width,
                                     std::string_view decimals) const
{
    const auto separators = static_cast<qsizetype>(integerDigits > 0 ? (integerDigits - 1) / 3 : 0);
    const qsizetype units = static_cast<qsizetype>(integerDigits) + separators * m_thousands.size()
        + (decimals.empty() ? 0 : m_decimal.size() + static_cast<qsizetype>(decimals.size()));
    for (qsizetype i = units; i < width; ++i)
        *at++ = ' ';
    // The first group holds what is left over from the groups of three.
    const std::size_t first = integerDigits % 3 == 0 ? std::min<std::size_t>(3, integerDigits) : integerDigits % 3;
    for (std::size_t i = 0; i < first; ++i)
        *at++ = digits[i];
    const char* const separator = m_thousandsUtf8.data();
    const std::size_t separatorBytes = m_thousandsUtf8.size();
    for (std::size_t i = first; i < integerDigits; i += 3) {
        for (std::size_t j = 0; j < separatorBytes; ++j)
            *at++ = separator[j];
        at[0] = digits[i];
        at[1] = digits[i + 1];
        at[2] = digits[i + 2];
        at += 3;
    }
    if (!decimals.empty()) {
        for (const char c : m_decimalUtf8)
            *at++ = c;
        for (const char c : decimals)
            *at++ = c;
    }
    return at;
}
