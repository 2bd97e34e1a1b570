#include "TextRoom.h"

#include "AnchorLayout.h"
#include "TPanel.h"
#include "TextScale.h"

#include <QAbstractButton>
#include <QLabel>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

// The most space kept between a text and what stands right of it: a wider
// gap of the design gives way down to this, a narrower one is kept.
int gapKept(int designGap)
{
    return std::clamp(designGap, 0, TextScale::scaled(6));
}

// How a child of a panel is placed there.
enum class Hold {
    Docked,     // docked to an edge, or filling what is left
    Flowing,    // by its left edge alone: it can move right
    RightEdge,  // by the right edge alone: it moves with that edge
    BothEdges,  // by the left and the right edge: it widens with its parent
};

Hold holdOf(const QWidget* widget)
{
    if (!AnchorLayout::alignOf(widget).isEmpty())
        return Hold::Docked;
    const bool left = AnchorLayout::holdsEdge(widget, Qt::LeftEdge);
    const bool right = AnchorLayout::holdsEdge(widget, Qt::RightEdge);
    if (right)
        return left ? Hold::BothEdges : Hold::RightEdge;
    return Hold::Flowing;
}

// Whether `widget` widens as its parent does.
bool widensWithParent(const QWidget* widget)
{
    const QString align = AnchorLayout::alignOf(widget);
    return align == QLatin1String("alTop") || align == QLatin1String("alClient") || holdOf(widget) == Hold::BothEdges;
}

// By how much a caption's or a button's text runs past its stored box.
int textOverflow(QWidget* widget)
{
    if (!qobject_cast<QLabel*>(widget) && !qobject_cast<QAbstractButton*>(widget))
        return 0;
    return std::max(0, widget->sizeHint().width() - widget->width());
}

struct Place {
    QWidget* widget;
    QRect stored;
    Hold hold;
    int growth = 0; // how much wider it becomes
    int shift = 0;  // how far right it moves
    int push = 0;   // how far what stands right of it must move
};

bool sameRow(const QRect& a, const QRect& b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// A panel's boxes of one design width in one column grow alike, so that
// the column keeps its right edge.
void growColumnsAlike(std::vector<Place>& places)
{
    std::map<std::pair<int, int>, int> widest;
    for (const Place& p : places)
        if (p.hold == Hold::Flowing && qobject_cast<TPanel*>(p.widget))
            widest[{p.stored.x(), p.stored.width()}] = std::max(widest[{p.stored.x(), p.stored.width()}], p.growth);
    for (Place& p : places)
        if (p.hold == Hold::Flowing && qobject_cast<TPanel*>(p.widget))
            p.growth = widest[{p.stored.x(), p.stored.width()}];
}

// Makes the room inside `container`, which can get `shrink` narrower than
// it is now as the window narrows; returns by how much it must grow.
int roomIn(QWidget* container, int shrink)
{
    std::vector<Place> places;
    for (QObject* object : container->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || widget->isWindow())
            continue;
        Place place{widget, widget->geometry(), holdOf(widget)};
        place.growth = qobject_cast<TPanel*>(widget) ? roomIn(widget, widensWithParent(widget) ? shrink : 0)
                                                     : textOverflow(widget);
        places.push_back(place);
    }
    growColumnsAlike(places);
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.stored.x() < b.stored.x(); });

    const int inset = qobject_cast<TPanel*>(container) ? TPanel::kBevelWidth : 0;
    const int narrowest = container->width() - shrink;
    int growth = 0;
    for (Place& p : places) {
        if (p.hold != Hold::Flowing) {
            // Docked and widening children widen by what they need.
            if (p.hold != Hold::RightEdge)
                growth = std::max(growth, p.growth);
            continue;
        }
        // Whatever stands wholly left of it and moves, moves it along.
        for (const Place& q : places)
            if (q.hold == Hold::Flowing && q.stored.right() < p.stored.x())
                p.shift = std::max(p.shift, q.shift + q.push);
        // Its nearest neighbour to the right in its row, if any.
        const Place* neighbour = nullptr;
        for (const Place& s : places)
            if ((s.hold == Hold::Flowing || s.hold == Hold::RightEdge) && s.stored.x() > p.stored.right()
                && sameRow(s.stored, p.stored) && (!neighbour || s.stored.x() < neighbour->stored.x()))
                neighbour = &s;
        const int right = p.stored.right() + 1 + p.growth;
        if (neighbour && neighbour->hold == Hold::Flowing) {
            const int limit = neighbour->stored.x() - gapKept(neighbour->stored.x() - p.stored.right() - 1);
            p.push = std::max(0, right - limit);
        } else if (neighbour) {
            // A control held by the right edge may stand right beside it
            // when the window is at its narrowest: every pixel this one
            // moves right, the window grows.
            growth = std::max(growth, p.shift + p.growth);
        } else {
            const int edge = narrowest - inset;
            const int limit = edge - gapKept(edge - p.stored.right() - 1);
            growth = std::max(growth, right + p.shift - limit);
        }
    }

    for (const Place& p : places) {
        QRect box = p.stored;
        switch (p.hold) {
        case Hold::Flowing:
            box.translate(p.shift, 0);
            box.setWidth(box.width() + p.growth);
            break;
        case Hold::RightEdge:
            box.translate(growth, 0);
            break;
        case Hold::BothEdges:
            box.setWidth(box.width() + growth);
            break;
        case Hold::Docked:
            box.setWidth(box.width() + (widensWithParent(p.widget) ? growth : p.growth));
            break;
        }
        if (box != p.stored)
            p.widget->setGeometry(box);
    }
    return growth;
}

} // namespace

int TextRoom::make(QWidget* root, int narrowestWidth)
{
    const int growth = roomIn(root, std::max(0, root->width() - narrowestWidth));
    if (growth > 0)
        root->resize(root->width() + growth, root->height());
    return growth;
}
