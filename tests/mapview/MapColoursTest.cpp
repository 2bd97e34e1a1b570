// The map's colours: file kinds by name, growth by a compared run's rows, and
// contrast that holds in normal colour vision and in simulated colour vision
// deficiencies.

#include "ColourContrast.h"
#include "ComparedRecording.h"
#include "FileKinds.h"
#include "MapPalette.h"
#include "ReportTreemap.h"
#include "TreemapLayout.h"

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

// `rgb` as seen with `vision`, in linear RGB.
std::array<double, 3> seenLinear(std::uint32_t rgb, const Vision& vision)
{
    const double in[3] = {ColourContrast::linear(rgb >> 16), ColourContrast::linear(rgb >> 8), ColourContrast::linear(rgb)};
    std::array<double, 3> out{};
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = std::clamp(vision.m[i][0] * in[0] + vision.m[i][1] * in[1] + vision.m[i][2] * in[2], 0.0, 1.0);
    return out;
}

// The relative luminance of `rgb` as seen with `vision`.
double seenLuminance(std::uint32_t rgb, const Vision& vision)
{
    const std::array<double, 3> out = seenLinear(rgb, vision);
    return 0.2126 * out[0] + 0.7152 * out[1] + 0.0722 * out[2];
}

// How far apart two colours look with `vision`: CIE 1976 ΔE*ab between the
// simulated colours (sRGB primaries, D65 white).
double seenDistance(std::uint32_t a, std::uint32_t b, const Vision& vision)
{
    const auto lab = [&vision](std::uint32_t rgb) {
        const auto [r, g, bl] = seenLinear(rgb, vision);
        const double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047, 0.2126 * r + 0.7152 * g + 0.0722 * bl,
                               (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883};
        double f[3];
        for (int i = 0; i < 3; ++i)
            f[i] = xyz[i] > 216.0 / 24389 ? std::cbrt(xyz[i]) : (24389.0 / 27 * xyz[i] + 16) / 116;
        return std::array<double, 3>{116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
    };
    const auto la = lab(a);
    const auto lb = lab(b);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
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
    for (int g = 0; g < GrowthKinds::kCount; ++g)
        colours.push_back(MapPalette::ofGrowth(GrowthKind(g)));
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
    // ΔE*ab against the published CIELAB values of black, white and the primaries.
    EXPECT_NEAR(seenDistance(0x000000, 0xffffff, kVisions[0]), 100.0, 0.01);
    EXPECT_NEAR(seenDistance(0xff0000, 0x000000, kVisions[0]), 117.3, 0.2); // L 53.2, a 80.1, b 67.2
    EXPECT_NEAR(seenDistance(0x0000ff, 0x000000, kVisions[0]), 137.7, 0.2); // L 32.3, a 79.2, b -107.9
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

TEST(MapPalette, TheGrowthColoursStayApartInEveryVision)
{
    // A compared file list shows the five beside its folders' grey.
    std::vector<std::uint32_t> colours{MapPalette::kFolderInFileList};
    for (int g = 0; g < GrowthKinds::kCount; ++g)
        colours.push_back(MapPalette::ofGrowth(GrowthKind(g)));
    const std::uint32_t grew = MapPalette::ofGrowth(GrowthKind::Grew);
    const std::uint32_t shrank = MapPalette::ofGrowth(GrowthKind::Shrank);
    for (const Vision& vision : kVisions) {
        SCOPED_TRACE(vision.name);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            for (std::size_t j = i + 1; j < colours.size(); ++j)
                EXPECT_GE(seenDistance(colours[i], colours[j], vision), 30.0) << std::hex << colours[i] << " " << colours[j];
        }
        // Grew and shrank, the pair that matters most, differ by lightness too, not hue alone.
        EXPECT_GE(seenContrast(grew, shrank, vision), 2.0);
    }
}

TEST(MapPalette, TheLegendNamesEveryColourOnce)
{
    struct Case {
        bool fileList;
        bool compared;
        std::size_t entries;
    };
    const Case cases[] = {
        {false, false, std::size_t(MapPalette::kDepthCycle)},
        {true, false, std::size_t(FileKinds::kCount + 1)},
        {false, true, std::size_t(GrowthKinds::kCount)},
        {true, true, std::size_t(GrowthKinds::kCount + 1)}, // and the folders' grey
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "file list " << c.fileList << ", compared " << c.compared);
        const auto entries = MapPalette::legend(c.fileList, c.compared);
        EXPECT_EQ(entries.size(), c.entries);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            for (std::size_t j = i + 1; j < entries.size(); ++j)
                EXPECT_NE(entries[i].colour, entries[j].colour) << i << " " << j;
        }
    }
    // A compared map's legend: each kind of growth by its colour and name.
    const auto entries = MapPalette::legend(true, true);
    for (int g = 0; g < GrowthKinds::kCount; ++g) {
        EXPECT_EQ(entries[std::size_t(g)].colour, MapPalette::ofGrowth(GrowthKind(g))) << g;
        EXPECT_STREQ(entries[std::size_t(g)].meaning, GrowthKinds::name(GrowthKind(g))) << g;
    }
    EXPECT_EQ(entries.back().colour, MapPalette::kFolderInFileList);
}

namespace {

// The colour of a tile of `node`: its whole, its own part or its rest, at `depth`.
std::uint32_t colourOf(const ReportTreemap& map, std::uint32_t node, MapTile::Kind kind = MapTile::Kind::Node,
                       std::uint16_t depth = 1)
{
    MapTile tile;
    tile.node = node;
    tile.kind = kind;
    tile.depth = depth;
    return MapPalette::ofTile(map, tile);
}

} // namespace

TEST(MapPalette, ComparedRowsAreColouredByHowTheyChanged)
{
    struct Case {
        ComparedRow row;
        GrowthKind growth;
    };
    struct Map {
        const char* what;
        bool fileList;
        std::vector<Case> rows;
    };
    const Map maps[] = {
        {"a row per folder",
         false,
         {{{'F', 50, "./grew/", 20}, GrowthKind::Grew},
          {{'F', 10, "./shrank/", 30}, GrowthKind::Shrank},
          {{'F', 40, "./same/", 40}, GrowthKind::Unchanged},
          {{'F', 40, "./new/"}, GrowthKind::New},       // its change is its size, and it is new
          {{'F', 0, "./new/empty/"}, GrowthKind::New}, // a change of 0, and new all the same
          {{'M', 2, "/data", 2}, GrowthKind::Unchanged},
          {{'G', 25, "./gone/"}, GrowthKind::Gone}}},
        {"a file list",
         true,
         {{{'f', 50, "./d/grew.bin", 20}, GrowthKind::Grew},
          {{'f', 10, "./d/shrank.bin", 30}, GrowthKind::Shrank},
          {{'f', 40, "./d/same.bin", 40}, GrowthKind::Unchanged},
          {{'f', 40, "./new.bin"}, GrowthKind::New},
          {{'g', 25, "./old/gone.iso"}, GrowthKind::Gone}}},
    };
    for (const Map& m : maps) {
        SCOPED_TRACE(m.what);
        std::vector<ComparedRow> rows;
        for (const Case& c : m.rows)
            rows.push_back(c.row);
        RecordedReport report;
        recordCompared(report, m.fileList, rows);
        const ReportTreemap map(report);
        ASSERT_TRUE(map.isCompared());
        for (std::size_t i = 0; i < m.rows.size(); ++i)
            EXPECT_EQ(colourOf(map, map.nodeOfRow(i)), MapPalette::ofGrowth(m.rows[i].growth)) << m.rows[i].row.path;
        if (m.fileList) {
            // The folders the map made up for the files keep their grey, at every depth.
            const std::uint32_t folder = map.tree().node(map.nodeOfRow(0)).parent;
            EXPECT_EQ(colourOf(map, folder), MapPalette::kFolderInFileList);
            EXPECT_EQ(colourOf(map, map.tree().root(), MapTile::Kind::Rest, 0), MapPalette::kFolderInFileList);
        } else {
            // A folder's own files and what is too small to show beside its subfolders are of its row too.
            const std::uint32_t grew = map.nodeOfRow(0);
            EXPECT_EQ(colourOf(map, grew, MapTile::Kind::OwnPart, 2), MapPalette::ofGrowth(GrowthKind::Grew));
            EXPECT_EQ(colourOf(map, grew, MapTile::Kind::Rest, 3), MapPalette::ofGrowth(GrowthKind::Grew));
        }
    }
}

TEST(MapPalette, AFolderTheComparedMapMadeUpIsUnchanged)
{
    // Folders over a size: no row for the start folder.
    RecordedReport report;
    recordCompared(report, false, {{'F', 30, "./a/b/", 10}, {'G', 5, "./c/"}});
    const ReportTreemap map(report);
    ASSERT_EQ(map.tree().node(map.tree().root()).item, TreemapTree::kNone);
    EXPECT_EQ(colourOf(map, map.tree().root(), MapTile::Kind::Node, 0), MapPalette::ofGrowth(GrowthKind::Unchanged));
}

TEST(MapPalette, AMapNotComparedKeepsItsColours)
{
    // The rows of a run alone: folders by their depth, files by their kind.
    RecordedReport folders;
    folders.begin(false);
    folders.folderRow({5, ExactSum(5), false, 1, 0, 0, QStringLiteral("./a/"), "./a/", {}});
    folders.finish({});
    const ReportTreemap folderMap(folders);
    EXPECT_FALSE(folderMap.isCompared());
    for (std::uint16_t depth = 0; depth < 5; ++depth)
        EXPECT_EQ(colourOf(folderMap, folderMap.nodeOfRow(0), MapTile::Kind::Node, depth), MapPalette::ofDepth(depth));

    RecordedReport files;
    files.begin(true);
    files.fileRow({5, ExactSum(5), QStringLiteral("./a/song.flac"), "./a/song.flac", {}});
    files.finish({});
    const ReportTreemap fileMap(files);
    EXPECT_EQ(colourOf(fileMap, fileMap.nodeOfRow(0)), MapPalette::ofKind(FileKind::AudioVideo));
    EXPECT_EQ(colourOf(fileMap, fileMap.tree().root()), MapPalette::kFolderInFileList);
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
