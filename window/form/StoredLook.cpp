#include "StoredLook.h"

#include "FontTable.h"
#include "ReadableInk.h"

#include <QAbstractButton>
#include <QFont>
#include <QLabel>
#include <QWidget>

namespace {

void applyTo(QWidget* widget)
{
    const QString fontText = widget->property("pixelFont").toString();
    if (!fontText.isEmpty()) {
        const QStringList parts = fontText.split(QLatin1Char(','));
        QFont font;
        font.setFamilies(FontTable::familiesFor(parts.value(0)));
        font.setPixelSize(parts.value(1).toInt());
        font.setBold(parts.value(2) == QLatin1String("bold"));
        widget->setFont(font);
    }
    const QString color = widget->property("fontColor").toString();
    if (!color.isEmpty()) {
        // The caption's colour as fixed; on a dark desktop, as light as it
        // needs to be read on the window's face.
        QPalette palette = widget->palette();
        const QColor ink = ReadableInk::isDark(palette)
            ? ReadableInk::on(QColor(color), palette.color(QPalette::Window))
            : QColor(color);
        palette.setColor(QPalette::WindowText, ink);
        palette.setColor(QPalette::Text, ink);
        widget->setPalette(palette);
    }
}

// The stored boxes were measured with the original faces; a substitute that
// runs wider is condensed a little until the label fits its box.
void condenseToFit(QAbstractButton* button)
{
    QFont font = button->font();
    for (int stretch = 95; stretch >= 80 && button->sizeHint().width() > button->width(); stretch -= 5) {
        font.setStretch(stretch);
        button->setFont(font);
    }
}

} // namespace

void StoredLook::apply(QWidget* root)
{
    applyTo(root);
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        applyTo(widget);
    for (QWidget* widget : widgets) {
        fitLabel(widget);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            condenseToFit(button);
    }
}

void StoredLook::fitLabel(QWidget* widget)
{
    auto* label = qobject_cast<QLabel*>(widget);
    if (label && label->property("autoSize").toBool())
        label->resize(label->sizeHint());
}
