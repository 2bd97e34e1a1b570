#pragma once

#include <cstdint>

struct RecordedRow;

// How a row of a run compared with a saved scan changed since, as the map
// colours its tile: more or less than in the scan, a path the scan did not
// have (new), one the scan had and the run did not meet (gone), or the same.
enum class GrowthKind : std::uint8_t { Grew, Shrank, New, Gone, Unchanged };

class GrowthKinds {
public:
    static constexpr int kCount = 5;

    // A new row is new whatever its size; a gone one gone.
    static GrowthKind of(const RecordedRow& row);
    // The kind's meaning as a legend shows it ("Grew").
    static const char* name(GrowthKind kind);
};
