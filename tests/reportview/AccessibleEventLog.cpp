/*
 * Records the accessibility events that Qt sends while a log object lives. The constructor empties
 * the list, switches the platform's accessibility on and installs record as Qt's update handler,
 * which turns each event into an entry. The list and the handler belong to the whole process, so
 * two logs at once would disturb each other: the second empties the list, and the first to go ends
 * the recording.
 */
#include "AccessibleEventLog.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

std::vector<AccessibleEventLog::Entry>& entries()
{
    // Qt takes a plain function as its handler, with no room for a log object, so the entries live
    // here.
    static std::vector<AccessibleEventLog::Entry> list;
    return list;
}

void record(QAccessibleEvent* event)
{
    AccessibleEventLog::Entry entry;
    entry.type = event->type();
    if (event->type() == QAccessible::TableModelChanged) {
        const auto* change = static_cast<const QAccessibleTableModelChangeEvent*>(event);
        entry.change = change->modelChangeType();
        entry.firstRow = change->firstRow();
        entry.lastRow = change->lastRow();
    }
    // An object being destroyed is asked nothing.
    if (event->type() == QAccessible::ObjectDestroyed) {
        entries().push_back(entry);
        return;
    }
    // An event may have no interface to ask; its entry then keeps the defaults for role, name and
    // cell.
    if (QAccessibleInterface* about = event->accessibleInterface()) {
        entry.role = about->role();
        entry.name = about->text(QAccessible::Name);
        if (QAccessibleTableCellInterface* cell = about->tableCellInterface()) {
            entry.row = cell->rowIndex();
            entry.column = cell->columnIndex();
        }
    }
    entries().push_back(entry);
}

// The platform's switch, which only its bridge to the screen readers flips.
QPlatformAccessibility* platformAccessibility()
{
    QPlatformIntegration* const integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

} // namespace

AccessibleEventLog::AccessibleEventLog()
{
    entries().clear();
    if (QPlatformAccessibility* accessibility = platformAccessibility())
        accessibility->setActive(true);
    QAccessible::installUpdateHandler(record);
}

AccessibleEventLog::~AccessibleEventLog()
{
    // The handler goes first, so that nothing sent during the switching off is recorded.
    QAccessible::installUpdateHandler(nullptr);
    if (QPlatformAccessibility* accessibility = platformAccessibility())
        accessibility->setActive(false);
    entries().clear();
}

std::vector<AccessibleEventLog::Entry> AccessibleEventLog::of(QAccessible::Event type) const
{
    std::vector<Entry> found;
    for (const Entry& entry : entries())
        if (entry.type == type)
            found.push_back(entry);
    return found;
}

void AccessibleEventLog::clear()
{
    entries().clear();
}
