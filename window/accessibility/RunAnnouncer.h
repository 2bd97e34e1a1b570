#pragma once

#include <QWidget>

// Tells assistive tools once that a run has ended, with its totals: a
// notification that shows for them, with no pixel on screen (it paints
// nothing and covers no control). Screen readers speak a notification that
// appears; between runs it stays hidden, so that a run is not a stream of
// events.
class RunAnnouncer : public QWidget {
    Q_OBJECT

public:
    explicit RunAnnouncer(QWidget* parent);

    // Tells `text`: the notification appears again with it.
    void announce(const QString& text);
    // The last text told; empty before the first.
    QString lastAnnouncement() const { return accessibleName(); }
};
