// The map's colours: file kinds by name, and contrast that holds in normal
// colour vision and in simulated colour vision deficiencies.

#include "ColourContrast.h"
#include "FileKinds.h"
#include "MapPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model for
// Simulation of Color Vision Deficiency": the matrices of severity 1.0,
// applied to linear RGB.
using Matrix = std::array<std::array<double, 3>, 3>;
struct Vision {
    const char* name;
    Matrix m;
};
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

// The relative luminance of `rgb` as seen with `vision`.
double seenLuminance(std::uint32_t rgb, const Vision& vision)
{
    const double in[3] = {ColourContrast::linear(rgb >> 16), ColourContrast::linear(rgb >> 8), ColourContrast::linear(rgb)};
    double out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(vision.m[i][0] * in[0] + vision.m[i][1] * in[1] + vision.m[i][2] * in[2], 0.0, 1.0);
    return 0.2126 * out[0] + 0.7152 * out[1] + 0.0722 * out[2];
}

double seenContrast(std::uint32_t a, std::uint32_t b, const Vision& vision)
{
    const double la = seenLuminance(a, vision);
    const double lb = seenLuminance(b, vision);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<std::uint32_t> everyTileColour()
{
    std::vector<std::uint32_t> colours{MapPalette::kFolderInFileList};
    for (int k = 0; k < FileKinds::kCount; ++k)
        colours.push_back(MapPalette::ofKind(FileKind(k)));
    for (int d = 0; d < MapPalette::kDepthCycle; ++d)
        colours.push_back(MapPalette::ofDepth(d));
    return colours;
}

} // namespace

TEST(ColourContrast, FollowsTheWcagFormula)
{
    EXPECT_NEAR(ColourContrast::ratio(0x000000, 0xffffff), 21.0, 1e-9);
    EXPECT_NEAR(ColourContrast::ratio(0xffffff, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(ColourContrast::ratio(0x777777, 0xffffff), 4.48, 0.01); // the well-known borderline grey
    EXPECT_NEAR(ColourContrast::relativeLuminance(0xff0000), 0.2126, 1e-9);
    EXPECT_NEAR(ColourContrast::relativeLuminance(0x00ff00), 0.7152, 1e-9);
    EXPECT_NEAR(ColourContrast::relativeLuminance(0x0000ff), 0.0722, 1e-9);
    // The simulation leaves greys as they are: each matrix row adds up to one.
    for (const Vision& vision : kVisions)
        EXPECT_NEAR(seenLuminance(0x808080, vision), ColourContrast::relativeLuminance(0x808080), 1e-3) << vision.name;
}

TEST(MapPalette, NeighbouringColoursKeepThreeToOneInEveryVision)
{
    for (const Vision& vision : kVisions) {
        SCOPED_TRACE(vision.name);
        // Each tile against the line that frames it.
        for (const std::uint32_t colour : everyTileColour())
            EXPECT_GE(seenContrast(colour, MapPalette::kSeparator, vision), 3.0) << std::hex << colour;
        // A folder's depth against the next one's, the cycle's end against its start too.
        for (int d = 0; d < MapPalette::kDepthCycle; ++d)
            EXPECT_GE(seenContrast(MapPalette::ofDepth(d), MapPalette::ofDepth(d + 1), vision), 3.0) << d;
    }
}

TEST(MapPalette, NamesAreWrittenInTheColourThatContrastsMost)
{
    for (const std::uint32_t colour : everyTileColour())
        EXPECT_GE(ColourContrast::ratio(colour, MapPalette::textOn(colour)), 4.5) << std::hex << colour;
    EXPECT_EQ(MapPalette::textOn(0xffffff), 0x000000U);
    EXPECT_EQ(MapPalette::textOn(0x202040), 0xffffffU);
}

TEST(MapPalette, TheLegendNamesEveryColourOnce)
{
    for (const bool fileList : {false, true}) {
        const auto entries = MapPalette::legend(fileList);
        EXPECT_EQ(entries.size(), fileList ? std::size_t(FileKinds::kCount + 1) : std::size_t(MapPalette::kDepthCycle));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            for (std::size_t j = i + 1; j < entries.size(); ++j)
                EXPECT_NE(entries[i].colour, entries[j].colour) << i << " " << j;
        }
    }
}

TEST(FileKinds, TellsTheKindByTheExtension)
{
    struct Case {
        const char* path;
        FileKind kind;
    };
    const Case cases[] = {
        {"./Photos/IMG_0001.JPG", FileKind::Pictures},
        {"./a/film.mkv", FileKind::AudioVideo},
        {"./doc/changelog.Debian.gz", FileKind::Archives},
        {"./debian-12.iso", FileKind::Archives},
        {"./notes/report.pdf", FileKind::Documents},
        {"./src/main.cpp", FileKind::Code},
        {"./lib/libz.so.1.2.13", FileKind::Programs},
        {"./lib/libfoo.so", FileKind::Programs},
        {"./doc/copyright", FileKind::Other},
        {"./.bashrc", FileKind::Other},         // a leading dot is no extension
        {"./a.b/README", FileKind::Other},      // nor is a dot in a folder's name
        {"./trailing.", FileKind::Other},
        {"./weird.unknownext", FileKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileKinds::of(c.path), c.kind) << c.path;
}
