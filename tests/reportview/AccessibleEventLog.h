#pragma once

#include <QAccessible>
#include <QString>

#include <vector>

// Turns Qt's accessibility on in the test process, as a screen reader's
// bridge does, and keeps what the events of that time said, read when each
// was sent (a cell an event names may be gone by the time a test looks).
// Off again, and the events dropped, when it goes.
class AccessibleEventLog {
public:
    struct Entry {
        QAccessible::Event type = QAccessible::InvalidEvent;
        // For table changes: what changed, and the rows.
        int change = -1;
        int firstRow = -1;
        int lastRow = -1;
        // The interface the event is about, as it was.
        QAccessible::Role role = QAccessible::NoRole;
        int row = -1;
        int column = -1;
        QString name;
    };

    AccessibleEventLog();
    ~AccessibleEventLog();
    AccessibleEventLog(const AccessibleEventLog&) = delete;
    AccessibleEventLog& operator=(const AccessibleEventLog&) = delete;

    // The events of `type` since the last clear, in order.
    std::vector<Entry> of(QAccessible::Event type) const;
    void clear();
};
