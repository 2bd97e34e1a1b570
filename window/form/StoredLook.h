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

// The fonts and colours.
void applyFontsAndColours(QWidget* root);
// Then the texts fitted: labels to their texts, a substitute face condensed
// to its box, a scaled text's box grown to it. Apart from the fonts, so that
// places can change in between.
void fitTexts(QWidget* root);

// Where the desktop asks for larger text, grows the stored places of every
// widget below `root`, `root`'s size and its stored minimum (minOuterWidth,
// minOuterHeight) by the text scale, before the layout takes them as its
// base; nothing at 96 DPI.
void scalePlaces(QWidget* root);

// Resizes an auto-sized label to its text (after a text change).
void fitLabel(QWidget* label);

} // namespace StoredLook
