#pragma once

#include <QString>
#include <Qt>

class QWidget;

// Docking and anchors, read from each widget's dynamic properties as the
// layout file sets them:
//   align   "alLeft" | "alTop" | "alClient": docked to the parent's left edge
//           at full height, to its top edge at full width, or filling what
//           the docked siblings leave (inside a panel's bevel);
//   anchors any of "left,top,right,bottom": an undocked widget holds its
//           distance to each named edge of its parent as the parent resizes
//           (without any, "left,top").
// A widget moved or resized by code keeps its new place as the base for its
// distances from then on.
namespace AnchorLayout {

// Lays out every container below `root` now and whenever it is resized.
void install(QWidget* root);

// Lays out the children of `parent` for its current size.
void relayout(QWidget* parent);

QString alignOf(const QWidget* widget);

// Whether an undocked widget holds its distance to that edge of its parent.
bool holdsEdge(const QWidget* widget, Qt::Edge edge);

} // namespace AnchorLayout
