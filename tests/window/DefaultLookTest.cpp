// The window's look for the user of the default desktop (light palette,
// 96 DPI, the C locale) as kept in tests/window/looks/: what serves other
// desktops, screen readers and the keyboard must not move a pixel of it.
// A changed look is written anew with TREEWEIGH_WRITE_LOOKS=1 and looked at.
// The start folder's column is left out: it lists the machine's own file
// systems and the folders around the working directory.

#include "SetUpFaces.h"
#include "WindowFixture.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

const QString kLooksFolder = QStringLiteral(TREEWEIGH_LOOKS_FOLDER);

// Antialiased edges may come out a level apart on another processor (Qt's
// raster engine picks its SIMD code by the CPU): a channel may differ by 1 %.
constexpr int kChannelTolerance = 2;

// Where two pictures differ beyond the tolerance: the first place, and how many.
struct Difference {
    int pixels = 0;
    QPoint first{-1, -1};
};

Difference differenceOf(const QImage& a, const QImage& b)
{
    Difference difference;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            if (most <= kChannelTolerance)
                continue;
            if (difference.pixels++ == 0)
                difference.first = QPoint(x, y);
        }
    }
    return difference;
}

struct LookCase {
    const char* name;
    void (*prepare)(TForm_Treeweigh& form);
};

const LookCase kLooks[] = {
    {"start", [](TForm_Treeweigh&) {}},
    // Active, the window gives the focus to its first control: a focus
    // that no key has moved shows nothing.
    {"active",
     [](TForm_Treeweigh& form) {
         form.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
         ASSERT_NE(QApplication::focusWidget(), nullptr);
     }},
    {"about", [](TForm_Treeweigh& form) { form.I_AboutClick(); }},
};

class DefaultLook : public WindowFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(DefaultLook, IsAsKept)
{
#ifdef TREEWEIGH_CLIENT_WIDTH
    GTEST_SKIP() << "this build stores a smaller window; the looks kept are of the stored 1054 x 728 one";
#endif
    if (const std::string missing = missingSetUpFaces(); !missing.empty())
        GTEST_SKIP() << missing;
    showWindow();
    GetParam().prepare(*form);
    QCoreApplication::processEvents();
    QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&shown);
        const QWidget* machineColumn = child<QWidget>("P_Folder");
        painter.fillRect(QRect(machineColumn->mapTo(form.get(), QPoint(0, 0)), machineColumn->size()), Qt::black);
    }
    const QString file = kLooksFolder + QLatin1Char('/') + QLatin1String(GetParam().name) + QStringLiteral(".png");
    if (qEnvironmentVariableIntValue("TREEWEIGH_WRITE_LOOKS") == 1) {
        ASSERT_TRUE(shown.save(file)) << file.toStdString();
        GTEST_SKIP() << "written " << file.toStdString();
    }
    const QImage kept = QImage(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(kept.isNull()) << file.toStdString();
    ASSERT_EQ(shown.size(), kept.size());
    const Difference difference = differenceOf(shown, kept);
    EXPECT_EQ(difference.pixels, 0) << "first at " << difference.first.x() << "," << difference.first.y();
}

INSTANTIATE_TEST_SUITE_P(Window, DefaultLook, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

} // namespace
