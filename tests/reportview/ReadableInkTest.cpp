// Fixed colours kept readable on a dark desktop, and exactly as fixed on a
// light one.

#include "ReadableInk.h"

#include <QPalette>

#include <gtest/gtest.h>

namespace {

TEST(ReadableInk, AColourThatIsReadAlreadyStaysExactly)
{
    const struct {
        const char* ink;
        const char* ground;
    } kept[] = {
        {"#800000", "#f0f0f0"}, // the window's headings on its light face
        {"#000080", "#f0f0f0"}, // the counters
        {"#045fb4", "#ffffff"}, // the report's folder figures
        {"#ffffff", "#000000"},
    };
    for (const auto& k : kept)
        EXPECT_EQ(ReadableInk::on(QColor(k.ink), QColor(k.ground)), QColor(k.ink)) << k.ink << " on " << k.ground;
}

TEST(ReadableInk, AColourTooFaintIsMovedInLightnessAwayFromItsGroundKeepingItsHue)
{
    const struct {
        const char* ink;
        const char* ground;
        bool lighter;
    } moved[] = {
        {"#800000", "#222020", true},  // maroon on a dark face: 1.48:1 before
        {"#000080", "#222020", true},  // navy: 1.01:1 before
        {"#088a08", "#353535", true},  // the report's green on a dark page
        {"#ffffff", "#f2f2f2", false}, // white text on a light stripe: 1.11:1 before
        {"#088a08", "#cef6ce", false}, // the green on the debug rows' light green
    };
    for (const auto& m : moved) {
        SCOPED_TRACE(std::string(m.ink) + " on " + m.ground);
        const QColor ink(m.ink);
        const QColor ground(m.ground);
        ASSERT_LT(ReadableInk::contrast(ink, ground), ReadableInk::kTextContrast);
        const QColor readable = ReadableInk::on(ink, ground);
        EXPECT_GE(ReadableInk::contrast(readable, ground), ReadableInk::kTextContrast);
        if (ink.hslSaturation() > 0) {
            EXPECT_NEAR(readable.hslHue(), ink.hslHue(), 2);
        }
        EXPECT_EQ(readable.lightness() > ink.lightness(), m.lighter);
    }
}

TEST(ReadableInk, AFixedBackgroundKeepsItsDistanceFromThePage)
{
    const QColor darkPage("#2a2a2a");
    // The report's light stripe: a little lighter than the dark page.
    const QColor stripe = ReadableInk::mirroredGround(QColor("#f2f2f2"), darkPage);
    EXPECT_GT(stripe.lightness(), darkPage.lightness());
    EXPECT_LT(stripe.lightness(), darkPage.lightness() + 20);
    // The debug rows' light green: a dark green.
    const QColor debug = ReadableInk::mirroredGround(QColor("#cef6ce"), darkPage);
    EXPECT_NEAR(debug.hslHue(), QColor("#cef6ce").hslHue(), 2);
    EXPECT_LT(debug.lightness(), 100);
    // White on white stays the page.
    EXPECT_EQ(ReadableInk::mirroredGround(Qt::white, darkPage), darkPage);
}

TEST(ReadableInk, ThePaletteIsDarkWhenItsWindowIs)
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor("#f0f0f0"));
    EXPECT_FALSE(ReadableInk::isDark(palette));
    palette.setColor(QPalette::Window, QColor("#222020"));
    EXPECT_TRUE(ReadableInk::isDark(palette));
}

} // namespace
