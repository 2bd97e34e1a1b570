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

void NumberFormat::appendUtf8(std::string& out, double value, int decimals, int width) const
{
    // The digits exactly as append() makes them.
    char digits[400];
    const double magnitude = std::fabs(value);
    const bool whole = decimals == 0 && magnitude < 9.0e15 && magnitude == std::trunc(magnitude);
    const auto [digitsEnd, error] = whole
        ? std::to_chars(digits, digits + sizeof digits, static_cast<long long>(magnitude))
        : std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, decimals);
    const std::size_t length = error == std::errc{} ? static_cast<std::size_t>(digitsEnd - digits) : 0;
    appendDigitsUtf8(out, std::string_view(digits, length), std::signbit(value) && value != 0, width);
}

void NumberFormat::appendThousandthsUtf8(std::string& out, double thousandths, int width) const
{
    // Below 2^40 thousandths the double nearest a thousandth is far closer
    // to it than half a thousandth, so that its digits to three decimals are
    // the whole number's.
    constexpr double kExactBelow = 1099511627776.0;
    if (!(thousandths >= 0 && thousandths < kExactBelow) || thousandths != std::trunc(thousandths)) {
        appendUtf8(out, thousandths / 1000.0, 3, width);
        return;
    }
    const auto whole = static_cast<long long>(thousandths);
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, whole / 1000).ptr;
    const auto fraction = static_cast<int>(whole % 1000);
    *end++ = '.';
    *end++ = static_cast<char>('0' + fraction / 100);
    *end++ = static_cast<char>('0' + fraction / 10 % 10);
    *end++ = static_cast<char>('0' + fraction % 10);
    appendDigitsUtf8(out, std::string_view(digits, static_cast<std::size_t>(end - digits)), false, width);
}

void NumberFormat::appendDigitsUtf8(std::string& out, std::string_view digits, bool negative, int width) const
{
    const std::size_t point = digits.find('.');
    const auto integerDigits = static_cast<qsizetype>(point == std::string_view::npos ? digits.size() : point);
    const qsizetype separators = integerDigits > 0 ? (integerDigits - 1) / 3 : 0;
    const qsizetype size = (negative ? 1 : 0) + integerDigits + separators * m_thousands.size()
        + (point != std::string_view::npos
               ? m_decimal.size() + static_cast<qsizetype>(digits.size() - point - 1)
               : 0);
    // Made in a buffer of its own, byte by byte (the pieces are a few bytes
    // each), and appended at once; a figure too long for it goes piece by piece.
    const std::size_t blanks = size < width ? static_cast<std::size_t>(width - size) : 0;
    char text[128];
    const std::size_t room = blanks + (negative ? 1 : 0) + digits.size()
        + static_cast<std::size_t>(separators) * m_thousandsUtf8.size() + m_decimalUtf8.size();
    if (room > sizeof text) {
        out.append(blanks, ' ');
        if (negative)
            out += '-';
        qsizetype group = integerDigits % 3 == 0 ? 3 : integerDigits % 3;
        for (qsizetype i = 0; i < integerDigits; i += group, group = 3) {
            if (i > 0)
                out += m_thousandsUtf8;
            out.append(digits.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(group)));
        }
        if (point != std::string_view::npos) {
            out += m_decimalUtf8;
            out.append(digits.substr(point + 1));
        }
        return;
    }
    char* at = text;
    for (std::size_t i = 0; i < blanks; ++i)
        *at++ = ' ';
    if (negative)
        *at++ = '-';
    // The integer digits in groups of three, the first group holding the rest.
    qsizetype untilSeparator = integerDigits % 3 == 0 ? 3 : integerDigits % 3;
    for (qsizetype i = 0; i < integerDigits; ++i) {
        if (untilSeparator-- == 0) {
            for (const char c : m_thousandsUtf8)
                *at++ = c;
            untilSeparator = 2;
        }
        *at++ = digits[static_cast<std::size_t>(i)];
    }
    if (point != std::string_view::npos) {
        for (const char c : m_decimalUtf8)
            *at++ = c;
        for (std::size_t i = point + 1; i < digits.size(); ++i)
            *at++ = digits[i];
    }
    out.append(text, static_cast<std::size_t>(at - text));
}
