/*
 * GoogleTest finds these overloads by the argument's namespace and uses them to print the values
 * of a failed expectation.
 */
#pragma once

#include <QRect>
#include <QString>

#include <ostream>

// Readable GoogleTest messages for Qt values.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

#include <QStringList>

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "{";
    // An empty list prints as `{ }`.
    for (const QString& s : list)
        *os << " \"" << s.toStdString() << "\"";
    *os << " }";
}
