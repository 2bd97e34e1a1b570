#include "StoredLook.h"

#include "FontTable.h"
#include "ReadableInk.h"
#include "TImage.h"
#include "TextScale.h"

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
        font.setPixelSize(TextScale::scaled(parts.value(1).toInt()));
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

// Where text is scaled, a caption or a button whose text's measures round
// up past its grown box grows to them, about its centre.
void growToText(QWidget* widget)
{
    const bool caption = qobject_cast<QLabel*>(widget) && !widget->property("autoSize").toBool();
    if (!caption && !qobject_cast<QAbstractButton*>(widget))
        return;
    const QSize needed = widget->sizeHint().expandedTo(QSize(0, widget->fontMetrics().height()));
    QRect box = widget->geometry();
    if (needed.height() > box.height())
        box.adjust(0, -(needed.height() - box.height()) / 2, 0, needed.height() - box.height() - (needed.height() - box.height()) / 2);
    if (qobject_cast<QAbstractButton*>(widget) && needed.width() > box.width())
        box.setWidth(needed.width());
    widget->setGeometry(box);
}

} // namespace

void StoredLook::applyFontsAndColours(QWidget* root)
{
    applyTo(root);
    for (QWidget* widget : root->findChildren<QWidget*>())
        applyTo(widget);
}

void StoredLook::fitTexts(QWidget* root)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        fitLabel(widget);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            condenseToFit(button);
        if (TextScale::factor() > 1.0)
            growToText(widget);
    }
}

void StoredLook::scalePlaces(QWidget* root)
{
    if (TextScale::factor() == 1.0)
        return;
    root->resize(TextScale::scaled(QRect(QPoint(0, 0), root->size())).size());
    for (const char* measure : {"minOuterWidth", "minOuterHeight"})
        root->setProperty(measure, TextScale::scaled(root->property(measure).toInt()));
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        widget->setGeometry(TextScale::scaled(widget->geometry()));
        // A picture drawn at its own size grows with its box.
        if (auto* picture = qobject_cast<TImage*>(widget))
            picture->setStretch(true);
    }
}

void StoredLook::fitLabel(QWidget* widget)
{
    auto* label = qobject_cast<QLabel*>(widget);
    if (label && label->property("autoSize").toBool())
        label->resize(label->sizeHint());
}
