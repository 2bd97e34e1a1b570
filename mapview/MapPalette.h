#pragma once

#include "FileKinds.h"
#include "GrowthKinds.h"

#include <cstdint>
#include <vector>

class ReportTreemap;
struct MapTile;

// The colours of the map's tiles (0xRRGGBB). Listed files are coloured by
// their kind; folders by their depth, in a cycle of four that alternates
// light and dark, so that a folder's tile and those of its subfolders on it
// differ by at least 3:1 in luminance contrast. Every tile is framed by a
// black line, and every colour keeps 3:1 against it: in normal colour vision
// and in the simulated protanopia, deuteranopia and tritanopia (the tests
// check each with Machado et al.'s matrices).
//
// The map of a run compared with a saved scan colours every tile by how its
// row changed since instead (a file list's folders keep their grey, a
// folder the map made up takes the unchanged colour): five colours that
// keep the same rule against the frame and stay apart from each other in
// every one of those visions, grew and shrank also by their lightness.
class MapPalette {
public:
    static constexpr std::uint32_t kSeparator = 0x000000;
    static constexpr std::uint32_t kFolderInFileList = 0x8a8a8a;
    static constexpr int kDepthCycle = 4;

    static std::uint32_t ofKind(FileKind kind);
    // Depth 0 is the top of the map.
    static std::uint32_t ofDepth(int depth);
    static std::uint32_t ofGrowth(GrowthKind kind);
    // The colour of `tile` of a map of `map`.
    static std::uint32_t ofTile(const ReportTreemap& map, const MapTile& tile);
    // Black or white, whichever contrasts more with `background`.
    static std::uint32_t textOn(std::uint32_t background);

    // What the colours of a map say, for a legend or tooltip.
    struct LegendEntry {
        std::uint32_t colour;
        const char* meaning;
    };
    // `compared`: the map of a run compared with a saved scan.
    static std::vector<LegendEntry> legend(bool fileList, bool compared = false);
};
