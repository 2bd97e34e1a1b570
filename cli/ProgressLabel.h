#pragma once

#include "NumberFormat.h"

#include <QString>

// A label of the command line's progress display: the text it was given
// last, or the figure, formatted only when the label is shown.
class ProgressLabel {
public:
    explicit ProgressLabel(int decimals) : m_decimals(decimals) {}

    void setText(const QString& text)
    {
        m_text = text;
        m_isFigure = false;
        m_set = true;
    }
    void setFigure(double value)
    {
        m_value = value;
        m_isFigure = true;
        m_set = true;
    }
    // Whether the walk has set it yet.
    bool isSet() const { return m_set; }
    QString text(const NumberFormat& format) const
    {
        return m_isFigure ? format.format(m_value, m_decimals) : m_text;
    }

private:
    int m_decimals;
    QString m_text;
    double m_value = 0;
    bool m_isFigure = false;
    bool m_set = false;
};
