#pragma once

#include "ExactSum.h"
#include "ScanErrors.h"

#include <array>
#include <cstddef>

using Real = double;

// The tallies of the walk at one depth.
struct TLevelTally {
    Real nFolders = 0; // subfolder entries listed by the folders walked at this level
    Real nFiles = 0;   // file entries listed there
    Real nSize = 0;    // sum of their own sums, thousands of bytes
    ExactSum exactSize; // the same sum without rounding
    ExactSum exactBytes; // the same entries' bytes, nothing dropped
};

// Levels 0 to 300; any other index raises ERangeError instead of reaching
// outside the table.
class TLevelTable {
public:
    static constexpr int kFirst = 0;
    static constexpr int kLast = 300;
    // No walk goes deeper than the last level, in any mode: what reads a
    // tree from elsewhere (a scan file) refuses one nested deeper as the
    // file's fault. (Short of it, a mode that keeps fewer levels ends with
    // the range error a walk would give.)
    static constexpr std::size_t kDeepestWalk = kLast;

    TLevelTally& operator[](int index)
    {
        if (index < kFirst || index > kLast)
            throw ERangeError();
        return m_levels[static_cast<std::size_t>(index)];
    }
    const TLevelTally& operator[](int index) const
    {
        return const_cast<TLevelTable&>(*this)[index];
    }

private:
    std::array<TLevelTally, kLast - kFirst + 1> m_levels{};
};
