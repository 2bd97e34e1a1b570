/*
 * Chooses the accessible interface that describes a control, by its class and in places its state,
 * and registers that choice with Qt as a factory. Qt calls interfaceFor() when an object is first
 * asked about and keeps the interface it returns. The tests run in order and the first match
 * decides. A null result leaves the object to the other factories and Qt's own handling.
 */
#include "AccessibleControls.h"

#include "ControlNames.h"
#include "CounterAccessible.h"
#include "PictureButtonAccessible.h"
#include "RunAnnouncer.h"
#include "TImage.h"
#include "TPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include <utility>

namespace {

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // isCommand() is read when the interface is made, and the kept interface does not change if
    // the answer does later.
    if (auto* picture = qobject_cast<TImage*>(widget))
        return picture->isCommand() ? static_cast<QAccessibleInterface*>(new PictureButtonAccessible(picture))
                                    : new QAccessibleWidget(picture, QAccessible::Graphic);
    // A box with a title groups its controls; the others only hold them.
    if (qobject_cast<TPanel*>(widget) && !widget->accessibleName().isEmpty())
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (qobject_cast<RunAnnouncer*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A label without a caption is no counter and stays with Qt's own interface.
        if (QLabel* caption = ControlNames::captionOf(label))
            return new CounterAccessible(label, caption);
        return nullptr;
    }
    // The program's one top-level window.
    if (className == QLatin1String("TForm_Treeweigh"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void AccessibleControls::install()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    QAccessible::installFactory(interfaceFor);
}
