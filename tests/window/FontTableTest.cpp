// The faces the program draws with: whatever family a layout, a report or
// the desktop names, and whatever fontconfig would make of it, the letters
// come from the faces the set-up installs.

#include "FontTable.h"
#include "SetUpFaces.h"

#include <QApplication>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>

namespace {

// The face that Qt really draws `font` with.
QString drawnFace(QFont font)
{
    // Qt gives -1 for the size in the unit that was not set, so a font lacks a size only when both
    // are zero or below. The font is a copy, and the caller's stays as it was.
    if (font.pixelSize() <= 0 && font.pointSizeF() <= 0)
        font.setPixelSize(12);
    // QFontInfo tells the face that was matched, where QFont::family() would only repeat the name
    // asked for.
    return QFontInfo(font).family();
}

// Every case names the face it is drawn with: one the set-up installs.
class FontTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip during set-up also keeps the test's body from running, so no face is compared on
        // a machine that lacks the set-up's fonts; the text returned becomes the reason.
        if (const std::string missing = missingSetUpFaces(); !missing.empty())
            GTEST_SKIP() << missing;
    }
};

TEST_F(FontTable, EveryNameIsDrawnWithAnInstalledFaceOfItsKind)
{
    // In "Unheard Of, COURIER" the first name is unknown and passed over, and the second matches
    // whatever its case, which gives Liberation Mono. With no known name at all, the result is
    // Liberation Sans.
    const struct {
        const char* requested;
        const char* face;
    } cases[] = {
        // What the layout and the report name.
        {"Courier", "Liberation Mono"},
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        // Faces that fontconfig puts in their place on some machines.
        {"Nimbus Mono PS", "Liberation Mono"},
        {"FreeSans", "Liberation Sans"},
        {"Noto Sans", "Liberation Sans"},
        // CSS lists: quotes, blanks and case; the first name known decides.
        {"\"Courier New\", monospace", "Liberation Mono"},
        {" 'times new roman' , serif", "Liberation Serif"},
        {"Unheard Of, COURIER", "Liberation Mono"},
        {"monospace", "Liberation Mono"},
        // Anything else is drawn as sans-serif.
        {"Unheard Of", "Liberation Sans"},
        {"Sans Serif", "Liberation Sans"},
        {"", "Liberation Sans"},
    };
    // Every family returned has to be one of these, not just the first: Qt falls back along the
    // list, so a foreign name further down could still be drawn.
    const QStringList setUpFaces{QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif"),
                                 QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans"),
                                 QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans Mono")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        // The leading colons are needed: inside these tests the plain name means the fixture
        // class, not the table under test.
        const QStringList families = ::FontTable::familiesFor(QString::fromUtf8(c.requested));
        ASSERT_FALSE(families.isEmpty());
        for (const QString& family : families)
            EXPECT_TRUE(setUpFaces.contains(family)) << family.toStdString();
        QFont font;
        font.setFamilies(families);
        EXPECT_EQ(drawnFace(font), QString::fromUtf8(c.face));
    }
}

TEST_F(FontTable, ThePinnedFontKeepsEverythingButItsFamilies)
{
    // A family that has to be replaced, with size, weight and slant all set away from their
    // defaults, so that losing one of them shows.
    QFont font(QStringLiteral("Nimbus Mono PS"));
    font.setPixelSize(13);
    font.setBold(true);
    font.setItalic(true);
    const QFont pinned = ::FontTable::pinned(font);
    EXPECT_EQ(drawnFace(pinned), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(pinned.pixelSize(), 13);
    EXPECT_TRUE(pinned.bold());
    EXPECT_TRUE(pinned.italic());
}

TEST_F(FontTable, TheApplicationsMenusTooltipsAndBoxesUseTheTablesFace)
{
    // QTipLabel is the class Qt draws its tooltips with. The fonts are asked for by class name, so
    // no such widget has to be created.
    for (const char* widgetClass : {"QMenu", "QTipLabel", "QMessageBox", "QLineEdit"})
        EXPECT_EQ(drawnFace(QApplication::font(widgetClass)), QStringLiteral("Liberation Sans")) << widgetClass;
}

TEST_F(FontTable, EveryCharacterOfARichTextDocumentIsDrawnWithTheTablesFaces)
{
    // Each letter gets its font by another route: "a" from the body's style, "b" from a font
    // element, "c" from tt, "d" from a CSS list, "e" from the body with a class on top, "f" from
    // pre, and "g" in a cell beside an empty one. The default font names yet another family.
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Nimbus Sans")));
    document.setHtml(QStringLiteral(
        "<html><head><style>body {font-family:Courier; font-size:12px;} .x {font-weight:bold; color:#088A08;}</style>"
        "</head><body><p>a<font face=\"Arial\">b</font><tt>c</tt>"
        "<span style=\"font-family:'Times New Roman', serif\">d</span><span class=\"x\">e</span></p>"
        "<pre>f</pre><table><tr><td></td><td>g</td></tr></table></body></html>"));
    // Taken before the pinning, to show that changing the formats neither adds nor loses a
    // character.
    const QString text = document.toPlainText();

    ::FontTable::pinFamilies(document);

    EXPECT_EQ(document.toPlainText(), text);
    EXPECT_EQ(drawnFace(document.defaultFont()), QStringLiteral("Liberation Sans"));
    // Keyed by letter, so each letter may stand in the document only once.
    const std::map<QChar, QString> faces{
        {QLatin1Char('a'), QStringLiteral("Liberation Mono")}, {QLatin1Char('b'), QStringLiteral("Liberation Sans")},
        {QLatin1Char('c'), QStringLiteral("Liberation Mono")}, {QLatin1Char('d'), QStringLiteral("Liberation Serif")},
        {QLatin1Char('e'), QStringLiteral("Liberation Mono")}, {QLatin1Char('f'), QStringLiteral("Liberation Mono")},
        {QLatin1Char('g'), QStringLiteral("Liberation Mono")},
    };
    std::size_t seen = 0;
    int namingBlocks = 0;
    // Going from block to block also reaches the cells of the table, as their blocks lie in the
    // same chain.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // An empty cell's line takes its height from the block's own format.
        if (!block.charFormat().fontFamilies().toStringList().isEmpty()) {
            ++namingBlocks;
            EXPECT_EQ(drawnFace(block.charFormat().font()), QStringLiteral("Liberation Mono")) << block.position();
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Neighbouring text of equal format shares one fragment, so the letters are looked up
            // one at a time.
            for (const QChar c : fragment.text()) {
                // Stops at a letter without an entry, for which at() would throw.
                ASSERT_EQ(faces.count(c), 1u) << QString(c).toStdString();
                EXPECT_EQ(drawnFace(fragment.charFormat().font()), faces.at(c)) << QString(c).toStdString();
                ++seen;
            }
            // This letter is a fragment of its own, since its weight and colour differ from its
            // neighbours'. The 12 pixels come from the body's style and have to outlast the change
            // of family.
            if (fragment.text() == QLatin1String("e")) {
                EXPECT_EQ(fragment.charFormat().fontWeight(), QFont::Bold) << "the rest of the format stays";
                EXPECT_EQ(fragment.charFormat().foreground().color(), QColor(0x08, 0x8A, 0x08));
                EXPECT_EQ(fragment.charFormat().font().pixelSize(), 12);
            }
        }
    }
    // Without this count the loop would also pass if it met no text; all seven letters have to be
    // seen.
    EXPECT_EQ(seen, faces.size());
    // A lower bound, as the document may hold further blocks around the table.
    EXPECT_GE(namingBlocks, 4) << "the paragraph, the preformatted line and both cells";
}

} // namespace
