#pragma once

#include <QString>

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

// Fixed-point numbers with thousands separators, as the report and the
// progress labels show them ("%.0n", "%.3n", "%12n", "%12.3n").
class NumberFormat {
public:
    NumberFormat(QString thousandsSeparator, QString decimalSeparator);

    // The separators of the user's regional settings.
    static NumberFormat system();

    // `value` with `decimals` decimals, padded on the left with spaces to
    // `width` characters; a longer text is not cut.
    QString format(double value, int decimals, int width = 0) const;
    // The same text appended to `text`, so that a row is built in one buffer.
    void append(QString& text, double value, int decimals, int width = 0) const;
    // The same texts as UTF-8 (the width still counted in UTF-16 units, as
    // the text's), written straight into a buffer: whole counts below
    // kSmallCountsBelow ("%.0n"), and sizes in thousands of bytes shown in
    // megabytes ("%.3n" of thousandths / 1000) below kExactThousandthsBelow,
    // where the double nearest a thousandth is far closer to it than half a
    // thousandth, so that its digits are the whole number's. Each takes
    // mostSmallFigureBytes(width) at most; returns the end of what it wrote.
    static constexpr double kSmallCountsBelow = 1e15;
    static constexpr double kExactThousandthsBelow = 1099511627776.0; // 2^40
    std::size_t mostSmallFigureBytes(int width) const
    {
        return static_cast<std::size_t>(width > 0 ? width : 0) + 20 + 5 * m_thousandsUtf8.size() + m_decimalUtf8.size();
    }
    char* writeCountUtf8(char* at, std::uint64_t count, int width) const;
    char* writeThousandthsUtf8(char* at, std::uint64_t thousandths, int width) const;

    const QString& thousandsSeparator() const { return m_thousands; }
    const QString& decimalSeparator() const { return m_decimal; }

private:
    // The integer digits with the separators, then the decimal separator
    // and `decimals` (if any), padded to `width`.
    char* writeGroupedUtf8(char* at, const char* digits, std::size_t integerDigits, int width,
                           std::string_view decimals) const;

    QString m_thousands;
    QString m_decimal;
    std::string m_thousandsUtf8;
    std::string m_decimalUtf8;
};
