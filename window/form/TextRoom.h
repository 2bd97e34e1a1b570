#pragma once

class QWidget;

// Room for texts longer than the ones the layout file was drawn for (a
// translation's): each caption and button grows to its text, and what
// stands right of it in its panel moves right by as much as it needs, so
// that columns stay columns and gaps stay gaps; a panel that grew in turn
// pushes its own neighbours, and the window grows where its controls held
// by the right edge would be covered at its narrowest. Works on the stored
// places, after the fonts are set and before labels fit their texts and the
// layout takes the places as its base.
namespace TextRoom {

// Makes the room below `root`, whose narrowest client width is
// `narrowestWidth`, and widens `root` by what it needs; returns by how much
// (0 where every text fits).
int make(QWidget* root, int narrowestWidth);

} // namespace TextRoom
