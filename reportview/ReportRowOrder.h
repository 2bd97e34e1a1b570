#pragma once

#include <cstdint>
#include <vector>

class RecordedReport;

// The order of a report's rows sorted by one of its columns: Size, Lvls,
// Files, Fdrs and the path for folders, Size and the path for files, and in
// a run compared with a saved scan the Change after the Size. Rows
// that do not show the column (a debug row has no file count) come last
// either way; rows that tie keep the report's order.
class ReportRowOrder {
public:
    enum class Key : std::uint8_t { Size, Change, Level, Files, Folders, Path };

    // The key of column `column` (0 for the first) of a report that lists
    // files or folders; false where the column has none.
    static bool keyOfColumn(bool fileList, int column, Key& key) { return keyOfColumn(fileList, false, column, key); }
    static bool keyOfColumn(bool fileList, bool compared, int column, Key& key);

    // The row numbers 0 .. rows.rowCount() - 1 in the order of `key`.
    static std::vector<std::uint32_t> sorted(const RecordedReport& rows, Key key, bool descending);

    // `order` holds rows 0 .. rows.rowCount() - 1 but the last ones, which
    // arrived after it was sorted: puts those in their places.
    static void addNewRows(const RecordedReport& rows, Key key, bool descending, std::vector<std::uint32_t>& order);
};
