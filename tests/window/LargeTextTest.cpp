// The window where the desktop asks for larger text: fonts and places grow
// together, so that no text is clipped and no control covers another. Runs
// in every pass (at 96 DPI too); ctest runs it once more on a screen of 144
// DPI, telling the scale it must find in TREEWEIGH_TEXT_SCALE.

#include "TextScale.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

class LargeText : public WindowFixture {
protected:
    // The controls on show that hold a text of their own, with it.
    std::vector<QWidget*> textControls() const
    {
        std::vector<QWidget*> controls;
        for (QWidget* w : form->findChildren<QWidget*>())
            if (w->isVisible() && !w->objectName().isEmpty()
                && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                    || qobject_cast<QComboBox*>(w)))
                controls.push_back(w);
        return controls;
    }
};

TEST_F(LargeText, TheScaleIsTheOneTheDesktopAsksFor)
{
    const QByteArray expected = qgetenv("TREEWEIGH_TEXT_SCALE");
    EXPECT_DOUBLE_EQ(TextScale::factor(), expected.isEmpty() ? 1.0 : expected.toDouble());
}

TEST_F(LargeText, EveryTextFitsItsControlAndNoControlCoversAnother)
{
    showWindow();
    form->showProgressPanels();
    for (const char* counter : {"L_NumDirs", "L_NumFiles", "L_TotSize"})
        child<QLabel>(counter)->setText(QStringLiteral("1,234,567"));
    QApplication::processEvents();
    const double scale = TextScale::factor();
    for (QWidget* w : textControls()) {
        SCOPED_TRACE(w->objectName().toStdString());
        // A combo box shows its choice elided: its hint is its longest one.
        if (!qobject_cast<QComboBox*>(w))
            EXPECT_LE(w->sizeHint().width(), w->width() + 1);
        EXPECT_LE(w->fontMetrics().height(), w->height() + 1);
        if (auto* label = qobject_cast<QLabel*>(w); label && label->property("pixelFont").isValid()) {
            const int stored = label->property("pixelFont").toString().split(QLatin1Char(',')).value(1).toInt();
            EXPECT_EQ(label->font().pixelSize(), int(std::lround(stored * scale)));
        }
    }
    // Siblings on show do not overlap (but where they are stacked by design:
    // About over the report).
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty() || w->objectName() == QLatin1String("RunAnnouncer"))
            continue;
        for (QObject* o : w->parent()->children()) {
            auto* other = qobject_cast<QWidget*>(o);
            if (!other || other == w || !other->isVisible() || other->objectName().isEmpty())
                continue;
            EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                << w->objectName().toStdString() << " covers " << other->objectName().toStdString();
        }
    }
    // The window grew with its text.
    EXPECT_GE(form->width(), int(designClientSize().width() * scale) - 1);
}

} // namespace
