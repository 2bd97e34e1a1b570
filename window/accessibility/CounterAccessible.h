#pragma once

#include <QAccessibleWidget>

class QLabel;

// A counter of the progress panels as assistive tools see it: a text named
// with its caption and its figure ("Folders: 1,356"), labelled by the caption.
// The name is read when asked for: the counter's own text changes tell tools
// it changed, as before, and nothing more is sent while a run counts.
class CounterAccessible : public QAccessibleWidget {
public:
    CounterAccessible(QLabel* counter, QLabel* caption);

    QString text(QAccessible::Text t) const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;

private:
    QLabel* counter() const;
    QLabel* m_caption;
};
