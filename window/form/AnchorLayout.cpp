#include "AnchorLayout.h"

#include "TPanel.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kAlign = "align";
constexpr const char* kAnchors = "anchors";

// Book-keeping kept on the widgets themselves.
constexpr const char* kLaidOutSize = "_anchorLaidOutSize"; // container: size at the last layout
constexpr const char* kLaidOutRect = "_anchorLaidOutRect"; // child: where the last layout put it
constexpr const char* kDistances = "_anchorDistances";     // child: right and bottom distances
constexpr const char* kDockOrder = "_anchorDockOrder";     // child: order among docked siblings
constexpr const char* kDockSide = "_anchorDockSide";       // child: its align read once, as a DockSide
constexpr const char* kEdges = "_anchorEdges";             // child: its anchors read once, as Anchors bits

enum class DockSide { None, Top, Left, Client };

DockSide dockSideOf(const QString& align)
{
    if (align == QLatin1String("alTop"))
        return DockSide::Top;
    if (align == QLatin1String("alLeft"))
        return DockSide::Left;
    if (align == QLatin1String("alClient"))
        return DockSide::Client;
    return DockSide::None;
}

struct Anchors {
    bool left = true, top = true, right = false, bottom = false;
};

Anchors parseAnchors(const QWidget* widget)
{
    const QString text = widget->property(kAnchors).toString();
    if (text.isEmpty())
        return {};
    Anchors a{false, false, false, false};
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString edge = part.trimmed();
        a.left |= edge == QLatin1String("left");
        a.top |= edge == QLatin1String("top");
        a.right |= edge == QLatin1String("right");
        a.bottom |= edge == QLatin1String("bottom");
    }
    return a;
}

int edgeBits(const Anchors& a)
{
    return (a.left ? 1 : 0) | (a.top ? 2 : 0) | (a.right ? 4 : 0) | (a.bottom ? 8 : 0);
}

Anchors anchorsOf(const QWidget* widget)
{
    const int bits = widget->property(kEdges).toInt();
    return Anchors{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

DockSide storedDockSide(const QWidget* widget)
{
    return static_cast<DockSide>(widget->property(kDockSide).toInt());
}

QList<QWidget*> childWidgets(QWidget* parent)
{
    QList<QWidget*> widgets;
    for (QObject* object : parent->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (w && !w->isWindow())
            widgets << w;
    }
    return widgets;
}

void place(QWidget* child, const QRect& rect)
{
    const bool resized = child->size() != rect.size();
    child->setGeometry(rect);
    child->setProperty(kLaidOutRect, rect);
    // Hidden widgets get their resize events only when shown: lay their
    // children out now, so that every place is right at once.
    if (resized)
        AnchorLayout::relayout(child);
}

// The distances of `child` to its parent's right and bottom edges, for a
// parent of `parentSize`.
void recordDistances(QWidget* child, const QSize& parentSize)
{
    const QRect g = child->geometry();
    child->setProperty(kDistances, QPoint(parentSize.width() - g.right() - 1, parentSize.height() - g.bottom() - 1));
    child->setProperty(kLaidOutRect, g);
}

class LayoutFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            AnchorLayout::relayout(static_cast<QWidget*>(watched));
        return false;
    }
};

void installOn(QWidget* container, LayoutFilter* filter)
{
    const QList<QWidget*> children = childWidgets(container);
    if (children.isEmpty())
        return;
    container->setProperty(kLaidOutSize, container->size());
    int order = 0;
    std::vector<QWidget*> docked;
    for (QWidget* child : children) {
        recordDistances(child, container->size());
        // The layout file's texts are read here once; resizes use the result.
        const DockSide side = dockSideOf(AnchorLayout::alignOf(child));
        child->setProperty(kDockSide, static_cast<int>(side));
        child->setProperty(kEdges, edgeBits(parseAnchors(child)));
        if (side != DockSide::None)
            docked.push_back(child);
    }
    // Siblings docked to one side line up in the order of their design
    // positions (left to right, top to bottom), kept from then on: a pane
    // closed to width 0 shares its left edge with the splitter after it.
    std::stable_sort(docked.begin(), docked.end(), [](QWidget* a, QWidget* b) {
        return std::pair(a->x(), a->y()) < std::pair(b->x(), b->y());
    });
    for (QWidget* child : docked)
        child->setProperty(kDockOrder, order++);
    container->installEventFilter(filter);
    for (QWidget* child : children)
        installOn(child, filter);
}

} // namespace

QString AnchorLayout::alignOf(const QWidget* widget)
{
    return widget->property(kAlign).toString();
}

bool AnchorLayout::holdsEdge(const QWidget* widget, Qt::Edge edge)
{
    const Anchors a = parseAnchors(widget);
    switch (edge) {
    case Qt::LeftEdge:
        return a.left;
    case Qt::TopEdge:
        return a.top;
    case Qt::RightEdge:
        return a.right;
    case Qt::BottomEdge:
        return a.bottom;
    }
    return false;
}

void AnchorLayout::install(QWidget* root)
{
    auto* filter = new LayoutFilter(root);
    installOn(root, filter);
    relayout(root);
}

void AnchorLayout::relayout(QWidget* parent)
{
    const QVariant laidOut = parent->property(kLaidOutSize);
    if (!laidOut.isValid())
        return;
    const QSize oldSize = laidOut.toSize();
    const QSize size = parent->size();

    std::vector<QWidget*> docked;
    std::vector<QWidget*> anchored;
    for (QWidget* child : childWidgets(parent)) {
        // Moved or resized by code since the last layout: that is its new base.
        if (child->geometry() != child->property(kLaidOutRect).toRect())
            recordDistances(child, oldSize);
        (storedDockSide(child) == DockSide::None ? anchored : docked).push_back(child);
    }

    // Docked children: top, then left, then client, inside a panel's bevel.
    const int inset = qobject_cast<TPanel*>(parent) ? TPanel::kBevelWidth : 0;
    QRect free = QRect(QPoint(0, 0), size).adjusted(inset, inset, -inset, -inset);
    std::stable_sort(docked.begin(), docked.end(), [](QWidget* a, QWidget* b) {
        return a->property(kDockOrder).toInt() < b->property(kDockOrder).toInt();
    });
    for (const DockSide side : {DockSide::Top, DockSide::Left}) {
        for (QWidget* child : docked) {
            if (storedDockSide(child) != side)
                continue;
            if (side == DockSide::Top) {
                place(child, QRect(free.left(), free.top(), free.width(), child->height()));
                free.setTop(free.top() + child->height());
            } else {
                place(child, QRect(free.left(), free.top(), child->width(), free.height()));
                free.setLeft(free.left() + child->width());
            }
        }
    }
    for (QWidget* child : docked) {
        if (storedDockSide(child) == DockSide::Client)
            place(child, QRect(free.topLeft(), free.size().expandedTo(QSize(0, 0))));
    }

    // Anchored children hold their distances to the named edges.
    for (QWidget* child : anchored) {
        const Anchors a = anchorsOf(child);
        const QPoint distance = child->property(kDistances).toPoint();
        QRect g = child->geometry();
        if (a.right && a.left)
            g.setRight(size.width() - distance.x() - 1);
        else if (a.right)
            g.moveRight(size.width() - distance.x() - 1);
        if (a.bottom && a.top)
            g.setBottom(size.height() - distance.y() - 1);
        else if (a.bottom)
            g.moveBottom(size.height() - distance.y() - 1);
        place(child, g);
    }
    parent->setProperty(kLaidOutSize, size);
}
