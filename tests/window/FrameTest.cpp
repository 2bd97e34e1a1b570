// The window's size and place under a window manager that adds its frame
// only once the window is on screen (openbox on a 1600 x 1200 Xvfb screen):
// what is restored is the outer size that was saved, and the minimum is an
// outer size, from the first showing on.

#include "WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include <algorithm>

#include <array>
#include <optional>

namespace {

class Frame : public WindowFixture {
protected:
    static void storePlacement(const QRect& outer)
    {
        storePlacement(outer.left(), outer.top(), outer.width(), outer.height());
    }

    static void storePlacement(int left, int top, int width, int height)
    {
        WindowFixture::storePlacement(QString::number(top), QString::number(left), QString::number(width),
                                      QString::number(height));
    }

    static QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    static QRect centred(QSize size)
    {
        const QRect area = workArea();
        return QRect(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
                     size.width(), size.height());
    }

    // Waits until the window manager has framed the window as `outer`.
    bool framedAs(const QRect& outer) const
    {
        return QTest::qWaitFor([&] { return framed() == outer; }, 5000);
    }

    void exitProgram()
    {
        click(child<QWidget>("I_Close"));
        form.reset();
        scan.reset();
    }
};

// Each start opens the outer size the last one saved, centred, and saves it
// unchanged: the window neither grows by its frame nor drifts.
TEST_F(Frame, ThreeStartsInARowStoreTheSameFourValues)
{
    const std::optional<QRect> starts[] = {
        std::nullopt,                 // the first start on a machine
        QRect(120, 100, 902, 625),    // an earlier start's
        QRect(0, 0, 1600, 1200),      // a window closed maximised
    };
    for (const std::optional<QRect>& stored : starts) {
        QFile::remove(settingsFile());
        if (stored)
            storePlacement(*stored);
        std::array<QRect, 3> saved;
        for (QRect& values : saved) {
            showWindow();
            if (!stored) {
                EXPECT_EQ(form->size(), designClientSize()) << "the design size is the client area's";
            }
            const QSize outer = stored ? stored->size() : framed().size();
            EXPECT_TRUE(framedAs(centred(outer))) << framed().x() << "," << framed().y() << " " << framed().width()
                                                  << "x" << framed().height();
            exitProgram();
            values = storedRect();
        }
        EXPECT_EQ(saved[0], centred(saved[0].size()));
        if (stored) {
            EXPECT_EQ(saved[0].size(), stored->size());
        }
        EXPECT_EQ(saved[1], saved[0]);
        EXPECT_EQ(saved[2], saved[0]);
    }
}

TEST_F(Frame, AWindowClosedMaximisedReopensAtTheSizeOfTheWorkArea)
{
    showWindow();
    form->showMaximized();
    ASSERT_TRUE(framedAs(workArea()));
    EXPECT_TRUE(form->close());
    EXPECT_EQ(storedRect(), workArea());
    form.reset();
    scan.reset();

    showWindow();
    EXPECT_TRUE(framedAs(workArea()));
    EXPECT_FALSE(form->isMaximized());
}

// A size from a larger monitor, or one beyond any screen, opens within the
// work area, with Start and Exit in reach.
TEST_F(Frame, SizesLargerThanTheScreenOpenWithinTheWorkArea)
{
    const std::array<int, 4> stored[] = {{100, 100, 3840, 2100}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}};
    for (const auto& [left, top, width, height] : stored) {
        storePlacement(left, top, width, height);
        showWindow();
        EXPECT_TRUE(framedAs(workArea()));
        for (const char* name : {"I_Start", "I_Close"}) {
            const QWidget* image = child<QWidget>(name);
            EXPECT_TRUE(workArea().contains(QRect(image->mapToGlobal(QPoint(0, 0)), image->size()))) << name;
        }
        exitProgram();
        EXPECT_EQ(storedRect(), workArea());
    }
}

// The minimum, 800 x 245 outer, holds from the first showing, before the
// About panel has been used, and again after it.
TEST_F(Frame, TheMinimumIsAnOuterSizeFromTheFirstShowing)
{
    showWindow();
    const QPoint topLeft = framed().topLeft();
    form->resize(1, 1);
    EXPECT_TRUE(framedAs(QRect(topLeft, QSize(800, 245))));

    click(child<QWidget>("I_About"));
    EXPECT_TRUE(framedAs(QRect(topLeft, QSize(800, 610))));
    click(child<QWidget>("I_About"));
    form->resize(1, 1);
    EXPECT_TRUE(framedAs(QRect(topLeft, QSize(800, 245))));
}

} // namespace
