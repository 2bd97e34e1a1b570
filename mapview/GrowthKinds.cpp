/*
 * Reduces a compared row to one kind of change, testing its gone and new flags before the sign of
 * its change, and gives each kind its English label.
 */
#include "GrowthKinds.h"

#include "RecordedReport.h"

#include <QtGlobal>

GrowthKind GrowthKinds::of(const RecordedRow& row)
{
    // The flags must come first: a new row with a positive change would otherwise count as Grew.
    if (row.isGone)
        return GrowthKind::Gone;
    if (row.isNew)
        return GrowthKind::New;
    if (row.change > 0)
        return GrowthKind::Grew;
    if (row.change < 0)
        return GrowthKind::Shrank;
    return GrowthKind::Unchanged;
}

// The names as written; the map's legend shows them translated.
const char* GrowthKinds::name(GrowthKind kind)
{
    switch (kind) {
    case GrowthKind::Grew:
        return QT_TRANSLATE_NOOP("TreemapView", "Grew");
    case GrowthKind::Shrank:
        return QT_TRANSLATE_NOOP("TreemapView", "Shrank");
    case GrowthKind::New:
        return QT_TRANSLATE_NOOP("TreemapView", "New");
    case GrowthKind::Gone:
        return QT_TRANSLATE_NOOP("TreemapView", "Gone (its size in the scan)");
    // Shares the final return with values outside the enumeration.
    case GrowthKind::Unchanged:
        break;
    }
    return QT_TRANSLATE_NOOP("TreemapView", "Unchanged");
}
