/*
 * Builds a counter's accessible name from its caption and its own figure at the moment a tool asks
 * for it. Other texts and relations come from QAccessibleWidget, with the caption added as the
 * label.
 */
#include "CounterAccessible.h"

#include <QCoreApplication>
#include <QLabel>

CounterAccessible::CounterAccessible(QLabel* counter, QLabel* caption)
    : QAccessibleWidget(counter, QAccessible::StaticText), m_caption(caption)
{
}

QLabel* CounterAccessible::counter() const
{
    return static_cast<QLabel*>(widget());
}

QString CounterAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    const QString figure = counter()->text();
    // Without a figure the name is the caption alone, with no colon left hanging.
    if (figure.isEmpty())
        return m_caption->text();
    // Both values go into one arg() call, so a "%2" inside the caption would not be taken for a
    // place to fill.
    return QCoreApplication::translate("CounterAccessible", "%1: %2", "a counter's caption and figure")
        .arg(m_caption->text(), figure);
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
CounterAccessible::relations(QAccessible::Relation match) const
{
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
    if (match & QAccessible::Label) {
        if (QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(m_caption))
            found.append({caption, QAccessible::Label});
    }
    return found;
}
