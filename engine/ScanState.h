#pragma once

#include "LevelTable.h"

#include <QString>

#include <cstdint>

class ReportDocument;

// The variables one scan run shares between its steps. They live as long as
// the window: between runs they keep their values (the stripe of the next
// first row depends on cAltClass, nMinSize stays stale in an All run).
struct ScanState {
    Real nTotSize = 0;              // thousands of bytes reported in this run
    ExactSum exactTotSize;          // the same without rounding
    ExactSum exactTotBytes;         // the same rows' bytes, nothing dropped
    Real nTotDirs = 0;              // folder entries found
    Real nTotFiles = 0;             // files counted
    std::int32_t nLevel = 0;        // depth of the walk, 0 outside it
    QString cAltClass;              // stripe attribute of the next folder row
    bool bAbort = false;            // the user asked the walk to stop
    Real nMinSize = 0;              // threshold of the Over modes, thousands of bytes
    ReportDocument* vReport = nullptr;
    std::int16_t nBaseLen = 0;      // length of the start path, closing slash included
    std::int16_t nMaxLevel = 0;     // deepest level recorded since the last reset
    bool bDebug = false;            // debug rows are written in this run
    TLevelTally rEmptyLevel{};      // copied over table entries to clear them
    TLevelTable aLevels{};
};
