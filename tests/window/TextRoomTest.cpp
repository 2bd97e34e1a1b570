// Room for texts longer than the layout's: what grows, what moves along and
// what the window gains, on panels of known places and texts of known
// widths (no font plays a part).

#include "TPanel.h"
#include "TextRoom.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A caption whose text needs `hint` pixels, whatever the fonts.
class CaptionOfWidth : public QLabel {
public:
    CaptionOfWidth(QWidget* parent, const QRect& box, int hint) : QLabel(parent), m_hint(hint) { setGeometry(box); }
    QSize sizeHint() const override { return {m_hint, height()}; }

private:
    int m_hint;
};

TPanel* panelAt(QWidget* parent, const QRect& box)
{
    auto* panel = new TPanel(parent);
    panel->setGeometry(box);
    return panel;
}

TEST(TextRoom, WhereEveryTextFitsNothingMoves)
{
    QWidget root;
    root.resize(400, 100);
    TPanel* panel = panelAt(&root, {0, 0, 300, 60});
    auto* a = new CaptionOfWidth(panel, {8, 5, 60, 15}, 55);
    auto* b = new CaptionOfWidth(panel, {72, 5, 40, 15}, 40);
    EXPECT_EQ(TextRoom::make(&root, 400), 0);
    EXPECT_EQ(a->geometry(), QRect(8, 5, 60, 15));
    EXPECT_EQ(b->geometry(), QRect(72, 5, 40, 15));
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 300, 60));
    EXPECT_EQ(root.size(), QSize(400, 100));
}

// A caption 10 pixels too narrow for its text: it grows, and everything
// wholly right of it moves 10 along, in its row and in the rows below, so
// that the column stays a column and the 4-pixel gap stays; what stands
// left of it stays; the panel has room enough.
TEST(TextRoom, AGrownTextMovesWhatStandsRightOfItAndKeepsTheGap)
{
    QWidget root;
    root.resize(400, 100);
    TPanel* panel = panelAt(&root, {0, 0, 300, 60});
    auto* grown = new CaptionOfWidth(panel, {8, 5, 60, 15}, 70);
    auto* beside = new CaptionOfWidth(panel, {72, 5, 40, 15}, 40);
    auto* below = new CaptionOfWidth(panel, {72, 30, 40, 15}, 40);
    auto* leftBelow = new CaptionOfWidth(panel, {8, 30, 50, 15}, 50);
    EXPECT_EQ(TextRoom::make(&root, 400), 0);
    EXPECT_EQ(grown->geometry(), QRect(8, 5, 70, 15));
    EXPECT_EQ(beside->geometry(), QRect(82, 5, 40, 15));
    EXPECT_EQ(below->geometry(), QRect(82, 30, 40, 15));
    EXPECT_EQ(leftBelow->geometry(), QRect(8, 30, 50, 15));
    EXPECT_EQ(panel->width(), 300);
}

// At a panel's edge a text first takes the room left there (down to a gap of
// 6 pixels); past that the panel grows, the panel below it in its column
// grows alike, and the panel beside them moves along by as much.
TEST(TextRoom, APanelGrowsPastItsEdgeWithItsColumnAndPushesItsNeighbour)
{
    QWidget root;
    root.resize(400, 150);
    TPanel* top = panelAt(&root, {0, 0, 100, 40});
    TPanel* bottom = panelAt(&root, {0, 50, 100, 40});
    TPanel* beside = panelAt(&root, {106, 0, 100, 90});
    // Right edge at 8 + 95 = 103; the panel's inside ends at 99, less 6.
    auto* caption = new CaptionOfWidth(top, {8, 5, 80, 15}, 95);
    auto* fits = new CaptionOfWidth(beside, {8, 5, 80, 15}, 60);
    EXPECT_EQ(TextRoom::make(&root, 400), 0);
    EXPECT_EQ(caption->geometry(), QRect(8, 5, 95, 15));
    EXPECT_EQ(top->geometry(), QRect(0, 0, 110, 40));
    EXPECT_EQ(bottom->geometry(), QRect(0, 50, 110, 40));
    EXPECT_EQ(beside->geometry(), QRect(116, 0, 100, 90));
    EXPECT_EQ(fits->geometry(), QRect(8, 5, 80, 15));
}

// Beside a control held by the right edge, every pixel a text moves right
// would cover it at the window's narrowest: the window grows by as much, the
// control moves with the edge, and a strip held by both edges widens.
TEST(TextRoom, BesideAControlHeldByTheRightEdgeTheWindowGrows)
{
    QWidget root;
    root.resize(300, 100);
    auto* caption = new CaptionOfWidth(&root, {8, 5, 50, 15}, 70);
    auto* button = new QWidget(&root);
    button->setGeometry(250, 2, 40, 30);
    button->setProperty("anchors", QStringLiteral("top,right"));
    auto* strip = new QWidget(&root);
    strip->setGeometry(0, 50, 300, 20);
    strip->setProperty("anchors", QStringLiteral("left,top,right"));
    EXPECT_EQ(TextRoom::make(&root, 300), 20);
    EXPECT_EQ(root.size(), QSize(320, 100));
    EXPECT_EQ(caption->geometry(), QRect(8, 5, 70, 15));
    EXPECT_EQ(button->geometry(), QRect(270, 2, 40, 30));
    EXPECT_EQ(strip->geometry(), QRect(0, 50, 320, 20));
}

} // namespace
