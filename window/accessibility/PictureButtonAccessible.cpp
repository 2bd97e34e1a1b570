/*
 * Presents a TImage as a button whose press action ends in TImage::press(). The name pressAction()
 * ties actionNames(), doAction() and keyBindingsForAction() together; requests for other names go
 * to QAccessibleWidget.
 */
#include "PictureButtonAccessible.h"

#include "TImage.h"

#include <QAction>

PictureButtonAccessible::PictureButtonAccessible(TImage* picture) : QAccessibleWidget(picture, QAccessible::Button) {}

TImage* PictureButtonAccessible::picture() const
{
    // The constructor accepts nothing but a TImage, so the cast holds.
    return static_cast<TImage*>(widget());
}

QAccessible::State PictureButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Set whatever the base class made of the widget's focus policy.
    state.focusable = true;
    return state;
}

QStringList PictureButtonAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void PictureButtonAccessible::doAction(const QString& actionName)
{
    // Only what the user could press: a hidden picture is not there.
    if (actionName == pressAction() && picture()->isVisible() && picture()->isEnabled())
        picture()->press();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList PictureButtonAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName != pressAction())
        return QAccessibleWidget::keyBindingsForAction(actionName);
    // The window's key for the command, where it has one.
    QStringList keys;
    // Actions without a shortcut are skipped, so the list is empty when the picture has no key.
    for (const QAction* action : picture()->actions())
        if (!action->shortcut().isEmpty())
            keys << action->shortcut().toString(QKeySequence::NativeText);
    return keys;
}
