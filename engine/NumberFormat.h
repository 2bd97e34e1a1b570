#pragma once

#include <QString>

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

    const QString& thousandsSeparator() const { return m_thousands; }
    const QString& decimalSeparator() const { return m_decimal; }

private:
    QString m_thousands;
    QString m_decimal;
};
