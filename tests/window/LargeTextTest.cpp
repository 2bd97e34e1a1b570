// The window where the desktop asks for larger text: fonts and places grow
// together, so that no text is clipped and no control covers another. Runs
// in every pass (at 96 DPI too); ctest runs it once more on a screen of 144
// DPI, telling the scale it must find in TREEWEIGH_TEXT_SCALE.

#include "TextScale.h"
#include "WindowFixture.h"

#include <QLabel>

#include <cmath>

namespace {

using LargeText = WindowFixture;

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
    expectTextsFitAndNothingCovers();
    // Captions in pixel fonts grow by the scale.
    const double scale = TextScale::factor();
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (!label->property("pixelFont").isValid())
            continue;
        const int stored = label->property("pixelFont").toString().split(QLatin1Char(',')).value(1).toInt();
        EXPECT_EQ(label->font().pixelSize(), int(std::lround(stored * scale))) << label->objectName().toStdString();
    }
    // The window grew with its text.
    EXPECT_GE(form->width(), int(designClientSize().width() * scale) - 1);
}

} // namespace
