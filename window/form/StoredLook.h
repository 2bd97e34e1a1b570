#pragma once

class QWidget;

// Applies the looks the layout file stores as dynamic properties, for every
// widget below `root` (and `root` itself):
//   pixelFont  "Face,height,bold" - a font with its height in pixels, drawn
//              with the faces FontTable gives for Face; children without one
//              inherit their parent's;
//   fontColor  "#rrggbb" - the text colour;
//   autoSize   true - a label that sizes itself to its text.
// Pixel measures grow by the desktop's text scale (TextScale): 1 at 96 DPI.
namespace StoredLook {

void apply(QWidget* root);

// Where the desktop asks for larger text, grows the stored places of every
// widget below `root`, `root`'s size and its stored minimum (minOuterWidth,
// minOuterHeight) by the text scale, before the layout takes them as its
// base; nothing at 96 DPI.
void scalePlaces(QWidget* root);

// Resizes an auto-sized label to its text (after a text change).
void fitLabel(QWidget* label);

} // namespace StoredLook
