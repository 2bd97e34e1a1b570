// Where the window opens from what the settings file holds, and what it
// saves back: offscreen, on two screens side by side (the primary one
// 1600 x 1200 at 0,0, the second 1280 x 1024 to its right).

#include "WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

class Placement : public WindowFixture {
protected:
    // Exit, and the window gone as at the program's halt.
    void exitProgram()
    {
        click(child<QWidget>("I_Close"));
        form.reset();
        scan.reset();
    }
};

struct StoredPlacement {
    const char* name;
    const char* top;
    const char* left;
    const char* width;
    const char* height;
    QRect opens; // the outer rectangle the window opens with
};

void PrintTo(const StoredPlacement& c, std::ostream* os) { *os << c.name; }

class StoredPlacements : public Placement, public ::testing::WithParamInterface<StoredPlacement> {};

// The size restored is kept within the work area of the screen nearest to
// the stored rectangle, never below the minimum (800 x 245), and the window
// is centred there. Exit stores what is on screen, and the next start opens
// it again unchanged.
TEST_P(StoredPlacements, OpenWithinTheWorkAreaOfTheirScreenAndComeBackAsSaved)
{
    const StoredPlacement& c = GetParam();
    storePlacement(c.top, c.left, c.width, c.height);

    showWindow();
    EXPECT_EQ(framed(), c.opens);
    exitProgram();
    EXPECT_EQ(storedRect(), c.opens);

    showWindow();
    EXPECT_EQ(framed(), c.opens);
    exitProgram();
    EXPECT_EQ(storedRect(), c.opens);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredPlacements,
    ::testing::Values(
        StoredPlacement{"FitsItsScreen", "100", "120", "902", "625", QRect(349, 287, 902, 625)},
        StoredPlacement{"OnTheSecondScreen", "100", "1700", "900", "600", QRect(1790, 212, 900, 600)},
        StoredPlacement{"LargerThanItsScreen", "0", "-1000", "3840", "2100", QRect(0, 0, 1600, 1200)},
        StoredPlacement{"LargerThanTheSecondScreen", "100", "2000", "3840", "2100", QRect(1600, 0, 1280, 1024)},
        StoredPlacement{"SmallerThanTheMinimum", "10", "10", "20", "30", QRect(400, 477, 800, 245)},
        StoredPlacement{"AllAtTheTopOfTheRange", "2147483647", "2147483647", "2147483647", "2147483647",
                        QRect(1600, 0, 1280, 1024)},
        StoredPlacement{"AllAtTheBottomOfTheRange", "-2147483648", "-2147483648", "-2147483648", "-2147483648",
                        QRect(400, 477, 800, 245)},
        StoredPlacement{"PlaceNearTheLimits", "2147483000", "-2147483000", "700", "500", QRect(400, 350, 800, 500)},
        StoredPlacement{"PlaceFarRight", "0", "2147483000", "700", "500", QRect(1840, 262, 800, 500)}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a stored placement the window opens at its design size (the client
// area the layout file stores) centred on the primary screen, and that is
// what it saves.
TEST_F(Placement, TheFirstStartOpensAtTheDesignSize)
{
    showWindow();
    EXPECT_EQ(form->size(), designClientSize());
    const QSize outer = framed().size();
    EXPECT_EQ(framed().topLeft(), QPoint((1600 - outer.width()) / 2, (1200 - outer.height()) / 2));
    const QRect opened = framed();
    exitProgram();
    EXPECT_EQ(storedRect(), opened);
}

// Settings that cannot be written cost the placement and nothing more: the
// error is shown once, and the program ends.
TEST_F(Placement, SettingsThatCannotBeWrittenAreReportedOnceAndTheProgramEnds)
{
    showWindow();
    // Even root cannot write below a plain file.
    config.file("not-a-folder");
    ::setenv("XDG_CONFIG_HOME", config.path("not-a-folder").c_str(), 1);
    const QStringList once{QStringLiteral("Failed to set data for 'Form_Treeweigh_Top'")};

    QTimer::singleShot(0, form.get(), [this] { click(child<QWidget>("I_Close")); });
    QTimer::singleShot(10000, form.get(), [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0) << "Exit ends the program";
    EXPECT_EQ(gReportedErrors, once);

    gReportedErrors.clear();
    EXPECT_TRUE(form->close()) << "the close box closes the window";
    EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(gReportedErrors, once);
}

} // namespace
