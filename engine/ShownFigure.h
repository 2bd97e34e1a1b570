#pragma once

#include "NumberFormat.h"

#include <QString>

#include <optional>

// A figure of the progress labels with the text last made of it: a label is
// given the same text again without formatting a figure that did not change.
class ShownFigure {
public:
    const QString& text(const NumberFormat& format, double value, int decimals)
    {
        if (m_value != value) {
            m_text = format.format(value, decimals);
            m_value = value;
        }
        return m_text;
    }

private:
    std::optional<double> m_value;
    QString m_text;
};
