/*
 * Turns a report's rows into a sorted list of row numbers. Each row gets a numeric key, with NaN
 * standing for "no key", and a comparison object reads those keys, or the paths when the sort is
 * by path. Because the row number settles every tie, no two different rows compare equal, so the
 * result is the same each time. A full sort starts from the identity order, while an incremental
 * one sorts just the rows added since and merges them into an order already sorted by the same key
 * and direction.
 */
#include "ReportRowOrder.h"

#include "RecordedReport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <span>

namespace {

constexpr double kNoKey = std::numeric_limits<double>::quiet_NaN();

// NaN marks a row that does not show the column, which keeps it apart from a real 0. Path has no
// number, and the comparison never asks for one.
double numberKey(const RecordedRow& row, ReportRowOrder::Key key)
{
    switch (key) {
    case ReportRowOrder::Key::Size:
        return row.sizeThousands;
    case ReportRowOrder::Key::Change:
        return row.kind == RecordedRowKind::Debug ? kNoKey : row.change;
    case ReportRowOrder::Key::Level:
        if (row.kind == RecordedRowKind::File)
            return kNoKey;
        // "Main" stands above level 0.
        return row.mainLabel ? -1.0 : double(row.level);
    case ReportRowOrder::Key::Files:
        return row.kind == RecordedRowKind::Folder ? row.files : kNoKey;
    case ReportRowOrder::Key::Folders:
        return row.kind == RecordedRowKind::Folder ? row.folders : kNoKey;
    case ReportRowOrder::Key::Path:
        break;
    }
    return kNoKey;
}

// Orders rows by their keys; rows without one last, ties in report order.
class Comparison {
public:
    // Keys are computed once here, since a sort compares each row many times. The object keeps a
    // reference to the report, and can compare only rows that existed when it was built.
    Comparison(const RecordedReport& rows, ReportRowOrder::Key key, bool descending)
        : m_rows(rows), m_key(key), m_descending(descending)
    {
        if (key == ReportRowOrder::Key::Path)
            return;
        m_numbers.resize(rows.rowCount());
        for (std::size_t i = 0; i < m_numbers.size(); ++i)
            m_numbers[i] = numberKey(rows.row(i), key);
    }

    bool operator()(std::uint32_t a, std::uint32_t b) const
    {
        if (m_key == ReportRowOrder::Key::Path) {
            const int order = pathOf(a).compare(pathOf(b));
            if (order != 0)
                return m_descending ? order > 0 : order < 0;
            return a < b;
        }
        const double x = m_numbers[a];
        const double y = m_numbers[b];
        const bool xNone = std::isnan(x);
        const bool yNone = std::isnan(y);
        // Missing keys are settled before the direction is looked at, so they stay last in a
        // descending sort too. NaN must not reach the comparison below: it is unequal to
        // everything, which would break the strict ordering std::sort requires.
        if (xNone != yNone)
            return yNone;
        if (!xNone && x != y)
            return m_descending ? x > y : x < y;
        return a < b;
    }

private:
    // The "Main" row's path is the start folder's own: it sorts before
    // the paths below it.
    std::string_view pathOf(std::uint32_t row) const
    {
        return m_rows.row(row).mainLabel ? std::string_view() : m_rows.pathBytes(row);
    }

    const RecordedReport& m_rows;
    ReportRowOrder::Key m_key;
    bool m_descending;
    std::vector<double> m_numbers;
};

} // namespace

bool ReportRowOrder::keyOfColumn(bool fileList, bool compared, int column, Key& key)
{
    static constexpr Key fileColumns[] = {Key::Size, Key::Path};
    static constexpr Key folderColumns[] = {Key::Size, Key::Level, Key::Files, Key::Folders, Key::Path};
    static constexpr Key comparedFileColumns[] = {Key::Size, Key::Change, Key::Path};
    static constexpr Key comparedFolderColumns[] = {Key::Size, Key::Change, Key::Level, Key::Files, Key::Folders, Key::Path};
    const std::span<const Key> columns = compared
        ? (fileList ? std::span<const Key>(comparedFileColumns) : std::span<const Key>(comparedFolderColumns))
        : (fileList ? std::span<const Key>(fileColumns) : std::span<const Key>(folderColumns));
    // Out of range, `key` is left as it was. Column 1 of a file list is Path, but Change when the
    // run is compared.
    if (column < 0 || std::size_t(column) >= columns.size())
        return false;
    key = columns[std::size_t(column)];
    return true;
}

std::vector<std::uint32_t> ReportRowOrder::sorted(const RecordedReport& rows, Key key, bool descending)
{
    std::vector<std::uint32_t> order(rows.rowCount());
    std::iota(order.begin(), order.end(), 0u);
    // The comparison holds every row's key: sort through a reference to it.
    const Comparison comparison(rows, key, descending);
    std::sort(order.begin(), order.end(), std::cref(comparison));
    return order;
}

void ReportRowOrder::addNewRows(const RecordedReport& rows, Key key, bool descending, std::vector<std::uint32_t>& order)
{
    const std::size_t sortedCount = order.size();
    if (sortedCount >= rows.rowCount())
        return;
    order.resize(rows.rowCount());
    std::iota(order.begin() + std::ptrdiff_t(sortedCount), order.end(), std::uint32_t(sortedCount));
    // Keys are needed for the old rows as well, because the merge compares old with new.
    const Comparison comparison(rows, key, descending);
    std::sort(order.begin() + std::ptrdiff_t(sortedCount), order.end(), std::cref(comparison));
    // Both halves must already be sorted by this comparison. With order {2, 0, 1} and five rows, 3
    // and 4 are appended, sorted between themselves, then merged in.
    std::inplace_merge(order.begin(), order.begin() + std::ptrdiff_t(sortedCount), order.end(), std::cref(comparison));
}
