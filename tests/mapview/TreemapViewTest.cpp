// The map widget offscreen: clicks, the lit tile, zoom and keys; the legend
// of a map compared with a saved scan.

#include "ComparedRecording.h"
#include "MapPalette.h"
#include "RecordedReport.h"
#include "ReportTreemap.h"
#include "TreemapPicture.h"
#include "TreemapView.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A run with a row per folder:  ./a/ 600 kB of its own;  ./b/ 300 of its
// own and ./b/c/ with 100;  the start folder nothing of its own.
enum Row : qsizetype { kC = 0, kB = 1, kA = 2, kRoot = 3 };

class TreemapViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_report.begin(false);
        const auto folder = [this](double size, const char* path) {
            m_report.folderRow({size, ExactSum(std::uint64_t(size)), false, 1, 0, 0, QString::fromLatin1(path), path, {}});
        };
        folder(100, "./b/c/");
        folder(300, "./b/");
        folder(600, "./a/");
        folder(0, "./");
        m_report.finish({});
        m_view.resize(400, 200);
        m_view.setMap(std::make_shared<ReportTreemap>(m_report));
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }

    QImage shown() { return m_view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    RecordedReport m_report;
    TreemapView m_view;
};

} // namespace

TEST_F(TreemapViewTest, AMapNotComparedHasNoLegend)
{
    // The tiles keep the whole widget, and it shows the picture as drawn alone.
    EXPECT_EQ(m_view.tileRect(kRoot), QRectF(0, 0, 400, 200));
    TreemapPicture alone;
    alone.render(*m_view.map(), m_view.map()->tree().root(), m_view.size());
    alone.drawNames(*m_view.map(), m_view.font());
    EXPECT_EQ(shown(), alone.image().convertToFormat(QImage::Format_RGB32));
}

TEST_F(TreemapViewTest, TilesTakeTheirShareOfTheArea)
{
    const QRectF a = m_view.tileRect(kA);
    const QRectF b = m_view.tileRect(kB);
    const QRectF c = m_view.tileRect(kC);
    EXPECT_NEAR(a.width() * a.height(), 0.6 * 400 * 200, 1);
    EXPECT_NEAR(b.width() * b.height(), 0.4 * 400 * 200, 1);
    EXPECT_NEAR(c.width() * c.height(), 0.1 * 400 * 200, 1);
    EXPECT_TRUE(b.contains(c));
    EXPECT_TRUE(m_view.tileRect(9).isEmpty());
}

TEST_F(TreemapViewTest, ClickingATileEmitsItsRow)
{
    QSignalSpy activated(&m_view, &TreemapView::itemActivated);
    for (const qsizetype row : {kA, kC}) {
        QTest::mouseClick(&m_view, Qt::LeftButton, {}, m_view.tileRect(row).center().toPoint());
        ASSERT_EQ(activated.count(), 1) << row;
        EXPECT_EQ(activated.takeFirst().at(0).value<qsizetype>(), row);
        EXPECT_EQ(m_view.selectedItem(), row);
        EXPECT_EQ(m_view.currentItem(), row);
    }
    // b's own files lie beside c, on b: a click there is b's.
    const QRectF b = m_view.tileRect(kB);
    const QRectF c = m_view.tileRect(kC);
    const QPointF ownFiles = c.top() > b.top() + 10 ? QPointF(b.center().x(), b.top() + 5) : QPointF(b.left() + 5, b.bottom() - 5);
    QTest::mouseClick(&m_view, Qt::LeftButton, {}, ownFiles.toPoint());
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).value<qsizetype>(), kB);
}

TEST_F(TreemapViewTest, TheSelectedRowsTileIsOutlined)
{
    const QRectF a = m_view.tileRect(kA);
    const QRectF c = m_view.tileRect(kC);
    // Just inside each tile's left edge, halfway down.
    const QPoint onA(int(a.left()) + 2, int(a.center().y()));
    const QPoint onC(int(c.left()) + 2, int(c.center().y()));
    const QImage before = shown();
    m_view.setSelectedItem(kC);
    const QImage lit = shown();
    EXPECT_EQ(lit.pixel(onA), before.pixel(onA));
    EXPECT_NE(lit.pixel(onC), before.pixel(onC));
    EXPECT_EQ(qGray(lit.pixel(onC)), 0); // the outline's black
    EXPECT_EQ(m_view.selectedItem(), kC);

    m_view.setSelectedItem(kA);
    const QImage moved = shown();
    EXPECT_EQ(qGray(moved.pixel(onA)), 0);
    EXPECT_EQ(moved.pixel(onC), before.pixel(onC));
    // Selecting nothing takes the outline away (a stays current, framed while focused).
    m_view.clearFocus();
    m_view.setSelectedItem(-1);
    EXPECT_EQ(shown(), before);
}

TEST_F(TreemapViewTest, ZoomsIntoAFolderAndBackOut)
{
    const std::uint32_t root = m_view.topNode();
    const ReportTreemap* map = m_view.map();
    QTest::mouseClick(&m_view, Qt::LeftButton, {}, m_view.tileRect(kC).center().toPoint());
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_EQ(m_view.topNode(), map->nodeOfRow(kB));
    // Inside b, c takes its quarter of the whole view.
    const QRectF c = m_view.tileRect(kC);
    EXPECT_NEAR(c.width() * c.height(), 0.25 * 400 * 200, 1);
    EXPECT_TRUE(m_view.tileRect(kA).isEmpty());
    // c has nothing below it: zooming further does nothing.
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_EQ(m_view.topNode(), map->nodeOfRow(kB));

    QTest::keyClick(&m_view, Qt::Key_Backspace);
    EXPECT_EQ(m_view.topNode(), root);
    QTest::keyClick(&m_view, Qt::Key_Backspace);
    EXPECT_EQ(m_view.topNode(), root);

    // A double click zooms as Enter does; selecting a row outside the zoom shows the whole map again.
    QTest::mouseDClick(&m_view, Qt::LeftButton, {}, m_view.tileRect(kC).center().toPoint());
    EXPECT_EQ(m_view.topNode(), map->nodeOfRow(kB));
    m_view.setSelectedItem(kA);
    EXPECT_EQ(m_view.topNode(), root);
}

TEST_F(TreemapViewTest, ArrowKeysMoveToTheTileBeside)
{
    m_view.setFocus();
    QSignalSpy activated(&m_view, &TreemapView::itemActivated);
    const QRectF a = m_view.tileRect(kA);
    const QRectF b = m_view.tileRect(kB);
    ASSERT_LT(a.right(), b.left() + 1); // a on the left, b on the right
    m_view.setSelectedItem(kA);
    QTest::keyClick(&m_view, Qt::Key_Right);
    const qsizetype beside = m_view.currentItem();
    EXPECT_TRUE(beside == kB || beside == kC) << beside;
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).value<qsizetype>(), beside);
    QTest::keyClick(&m_view, Qt::Key_Left);
    EXPECT_EQ(m_view.currentItem(), kA);
    // Nothing lies left of a: the current tile stays.
    QTest::keyClick(&m_view, Qt::Key_Left);
    EXPECT_EQ(m_view.currentItem(), kA);
    // Within b, up and down move between c and b's own files.
    m_view.setSelectedItem(kC);
    const QRectF c = m_view.tileRect(kC);
    QTest::keyClick(&m_view, c.top() > b.top() + 1 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(m_view.currentItem(), kB);

    // Home: the whole map again, the current tile its first.
    QTest::mouseDClick(&m_view, Qt::LeftButton, {}, c.center().toPoint());
    QTest::keyClick(&m_view, Qt::Key_Home);
    EXPECT_EQ(m_view.topNode(), m_view.map()->tree().root());
    EXPECT_EQ(m_view.currentItem(), kA);
}

TEST_F(TreemapViewTest, TellsTheTileUnderThePointerAndTheCurrentOneToAssistiveTools)
{
    QSignalSpy hover(&m_view, &TreemapView::hoverTextChanged);
    QTest::mouseMove(&m_view, m_view.tileRect(kA).center().toPoint());
    ASSERT_GE(hover.count(), 1);
    const QString text = hover.last().at(0).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("./a/"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0.600 MB"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("60.0%"))) << text.toStdString();

    m_view.setSelectedItem(kC);
    EXPECT_EQ(m_view.accessibleName(), QStringLiteral("c"));
    EXPECT_TRUE(m_view.accessibleDescription().contains(QStringLiteral("10.0%")));
    EXPECT_EQ(m_view.currentPathBytes(), QByteArray("./b/c/"));
}

namespace {

// A run compared with a saved scan, a row per folder: ./grew/ 500 kB (300
// in the scan), ./shrank/ 200 (400), ./new/ 100, the start folder's own 100
// as they were, and ./old/ gone, 100 in the scan.
enum ComparedRowIndex : qsizetype { kGrew = 0, kShrank = 1, kNew = 2, kStart = 3, kOld = 4 };

class ComparedTreemapViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recordCompared(m_report, false,
                       {{'F', 500, "./grew/", 300}, {'F', 200, "./shrank/", 400}, {'F', 100, "./new/"},
                        {'F', 100, "./", 100}, {'G', 100, "./old/"}});
        // A font of a known size, whichever font is found: the legend's lines leave the tiles room.
        QFont font = m_view.font();
        font.setPixelSize(12);
        m_view.setFont(font);
        m_view.resize(400, 200);
        m_view.setMap(std::make_shared<ReportTreemap>(m_report));
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }

    QImage shown() { return m_view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // How many pixels of `rect` are `colour` exactly.
    static int pixelsOf(const QImage& image, const QRect& rect, std::uint32_t colour)
    {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += (image.pixel(x, y) & 0xffffff) == colour ? 1 : 0;
        }
        return count;
    }

    RecordedReport m_report;
    TreemapView m_view;
};

} // namespace

TEST_F(ComparedTreemapViewTest, TheLegendRunsAlongTheBottomBelowTheTiles)
{
    const QRectF map = m_view.tileRect(kStart);
    EXPECT_EQ(map.topLeft(), QPointF(0, 0));
    EXPECT_EQ(map.width(), 400);
    ASSERT_LT(map.height(), 200);
    EXPECT_GE(map.height(), 200.0 * 2 / 3);
    // What is gone takes its share of the tiles' area, the size it had.
    const QRectF old = m_view.tileRect(kOld);
    EXPECT_NEAR(old.width() * old.height(), 0.1 * map.width() * map.height(), 1);

    // Each colour's swatch, a flat patch of it, in the strip below the tiles.
    const QImage image = shown();
    const QRect strip(0, int(map.bottom()), 400, 200 - int(map.bottom()));
    for (const MapPalette::LegendEntry& entry : MapPalette::legend(false, true))
        EXPECT_GE(pixelsOf(image, strip, entry.colour), 100) << std::hex << entry.colour;
    // The strip is the frame lines' black, its texts white (where a font is found).
    EXPECT_EQ(image.pixel(1, 199) & 0xffffff, MapPalette::kSeparator);
}

TEST_F(ComparedTreemapViewTest, TheLegendIsNoTile)
{
    QSignalSpy activated(&m_view, &TreemapView::itemActivated);
    QTest::mouseClick(&m_view, Qt::LeftButton, {}, QPoint(200, 199));
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(m_view.selectedItem(), -1);
    // The tiles next to it answer as before; a gone folder's too.
    for (const qsizetype row : {kOld, kGrew}) {
        QTest::mouseClick(&m_view, Qt::LeftButton, {}, m_view.tileRect(row).center().toPoint());
        ASSERT_EQ(activated.count(), 1) << row;
        EXPECT_EQ(activated.takeFirst().at(0).value<qsizetype>(), row);
    }
}

TEST_F(ComparedTreemapViewTest, AWidgetTooLowForBothShowsTheTilesAlone)
{
    m_view.resize(400, 40);
    EXPECT_EQ(m_view.tileRect(kStart), QRectF(0, 0, 400, 40));
    m_view.resize(400, 200);
    EXPECT_LT(m_view.tileRect(kStart).height(), 200);
}

TEST_F(ComparedTreemapViewTest, TellsHowATileChangedSinceTheScan)
{
    struct Case {
        qsizetype row;
        const char* says;
    };
    const Case cases[] = {
        {kGrew, "grew by 0.200 MB since the scan"},
        {kShrank, "shrank by 0.200 MB since the scan"},
        {kNew, "new since the scan"},
        {kOld, "gone since the scan"},
        {kStart, "unchanged since the scan"},
    };
    for (const Case& c : cases) {
        const QString text = m_view.describe(m_view.map()->nodeOfRow(std::size_t(c.row)));
        EXPECT_TRUE(text.contains(QLatin1String(c.says))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("coloured by their level"))) << text.toStdString();
    }
}
