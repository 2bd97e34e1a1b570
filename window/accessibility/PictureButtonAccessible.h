#pragma once

#include <QAccessibleWidget>

class TImage;

// A command picture as assistive tools see it: a button named as its
// tooltip says, pressed by the "press" action.
class PictureButtonAccessible : public QAccessibleWidget {
public:
    explicit PictureButtonAccessible(TImage* picture);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    TImage* picture() const;
};
