#pragma once

class QWidget;

// Applies the looks the layout file stores as dynamic properties, for every
// widget below `root` (and `root` itself):
//   pixelFont  "Face,height,bold" - a font with its height in pixels, drawn
//              with the faces FontTable gives for Face; children without one
//              inherit their parent's;
//   fontColor  "#rrggbb" - the text colour;
//   autoSize   true - a label that sizes itself to its text.
namespace StoredLook {

void apply(QWidget* root);

// Resizes an auto-sized label to its text (after a text change).
void fitLabel(QWidget* label);

} // namespace StoredLook
