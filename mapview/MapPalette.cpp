#include "MapPalette.h"

#include "ColourContrast.h"
#include "RecordedReport.h"
#include "ReportTreemap.h"
#include "TreemapLayout.h"

#include <QtGlobal>

#include <array>

namespace {

// After the Okabe and Ito palette, which stays apart in the common colour
// vision deficiencies; green and vermillion lightened to keep 3:1 on black.
constexpr std::array<std::uint32_t, FileKinds::kCount> kKindColours{
    0xe69f00, // pictures: orange
    0xcc79a7, // audio and video: reddish purple
    0xf0e442, // archives: yellow
    0x56b4e9, // documents: sky blue
    0x1fae84, // code: bluish green
    0xe0622a, // programs and libraries: vermillion
    0xb8b8b8, // other: grey
};

// Light, dark, light, dark: sand, steel blue, mint, plum.
constexpr std::array<std::uint32_t, MapPalette::kDepthCycle> kDepthColours{0xf7e6a8, 0x46729c, 0xc8eee2, 0x8a6484};

// Warm for more, cool for less; grew dark and shrank light, so that the two
// differ by at least 2:1 in luminance contrast also where hues merge. The
// unchanged grey is light, the most of a map's tiles receding behind the
// changes; it stays apart from a file list's darker folder grey.
constexpr std::array<std::uint32_t, GrowthKinds::kCount> kGrowthColours{
    0xbd5014, // grew: burnt orange
    0x8fbefd, // shrank: light sky blue
    0xedb919, // new: golden yellow
    0xae32ff, // gone: violet
    0xe6e6e6, // unchanged: light grey
};

// Marked for translation: the legend of a compared file list shows it.
constexpr const char* kFoldersInFileListMeaning = QT_TRANSLATE_NOOP("TreemapView", "Folders (files too small to show)");

} // namespace

std::uint32_t MapPalette::ofKind(FileKind kind)
{
    return kKindColours[std::size_t(kind)];
}

std::uint32_t MapPalette::ofDepth(int depth)
{
    return kDepthColours[std::size_t(depth < 0 ? 0 : depth % kDepthCycle)];
}

std::uint32_t MapPalette::ofGrowth(GrowthKind kind)
{
    return kGrowthColours[std::size_t(kind)];
}

std::uint32_t MapPalette::ofTile(const ReportTreemap& map, const MapTile& tile)
{
    if (map.isCompared()) {
        // A folder's own part and its rest are of its row, as its tile is.
        if (map.isFileList() && (tile.kind != MapTile::Kind::Node || !map.isFile(tile.node)))
            return kFolderInFileList;
        const std::uint32_t row = map.tree().node(tile.node).item;
        return ofGrowth(row == TreemapTree::kNone ? GrowthKind::Unchanged : GrowthKinds::of(map.report().row(row)));
    }
    if (!map.isFileList())
        return ofDepth(tile.depth);
    if (tile.kind != MapTile::Kind::Node || !map.isFile(tile.node))
        return kFolderInFileList;
    return ofKind(FileKinds::of(map.pathBytes(tile.node)));
}

std::uint32_t MapPalette::textOn(std::uint32_t background)
{
    return ColourContrast::ratio(background, 0x000000) >= ColourContrast::ratio(background, 0xffffff) ? 0x000000
                                                                                                     : 0xffffff;
}

std::vector<MapPalette::LegendEntry> MapPalette::legend(bool fileList, bool compared)
{
    std::vector<LegendEntry> entries;
    if (compared) {
        for (int k = 0; k < GrowthKinds::kCount; ++k)
            entries.push_back({kGrowthColours[std::size_t(k)], GrowthKinds::name(GrowthKind(k))});
        if (fileList)
            entries.push_back({kFolderInFileList, kFoldersInFileListMeaning});
    } else if (fileList) {
        for (int k = 0; k < FileKinds::kCount; ++k)
            entries.push_back({kKindColours[std::size_t(k)], FileKinds::name(FileKind(k))});
        entries.push_back({kFolderInFileList, kFoldersInFileListMeaning});
    } else {
        entries = {{kDepthColours[0], "The folder on top; depth 4, 8, ..."},
                   {kDepthColours[1], "Depth 1, 5, 9, ..."},
                   {kDepthColours[2], "Depth 2, 6, 10, ..."},
                   {kDepthColours[3], "Depth 3, 7, 11, ..."}};
    }
    return entries;
}
