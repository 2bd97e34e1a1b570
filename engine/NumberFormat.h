#pragma once

#include <QString>

#include <cstdint>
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
    // The same text as UTF-8 (the width still counted in UTF-16 units, as
    // the text's).
    void appendUtf8(std::string& out, double value, int decimals, int width = 0) const;
    // appendUtf8(out, thousandths / 1000, 3, width), from the whole number
    // of thousandths where it is one (a size in thousands of bytes shown
    // in megabytes), without the double's digits.
    void appendThousandthsUtf8(std::string& out, double thousandths, int width) const;

    // Figures written straight into a buffer, as the calls above write them:
    // whole counts below kSmallCountsBelow, and thousandths below
    // kExactThousandthsBelow; each takes mostSmallFigureBytes(width) at most.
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
    // `digits` (with a '.' before the decimals, if any) with the separators.
    void appendDigitsUtf8(std::string& out, std::string_view digits, bool negative, int width) const;
    // The same at `at`, which has room for it; returns the end.
    char* writeDigitsUtf8(char* at, std::string_view digits, bool negative, int width) const;
    char* writeGroupedUtf8(char* at, const char* digits, std::size_t integerDigits, int width,
                           std::string_view decimals) const;
    // The UTF-16 units of the text of `digits`, and the bytes it takes.
    qsizetype unitsOfDigits(std::string_view digits, bool negative) const;
    std::size_t bytesOfDigits(std::string_view digits, bool negative, int width) const;

    QString m_thousands;
    QString m_decimal;
    std::string m_thousandsUtf8;
    std::string m_decimalUtf8;
    std::size_t m_thousandsUnits;
    qsizetype m_decimalUnits;
};
