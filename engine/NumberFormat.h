#pragma once

#include <QString>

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

    const QString& thousandsSeparator() const { return m_thousands; }
    const QString& decimalSeparator() const { return m_decimal; }

private:
    // `digits` (with a '.' before the decimals, if any) with the separators.
    void appendDigitsUtf8(std::string& out, std::string_view digits, bool negative, int width) const;

    QString m_thousands;
    QString m_decimal;
    std::string m_thousandsUtf8;
    std::string m_decimalUtf8;
};
