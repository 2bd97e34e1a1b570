#pragma once

// A run compared with a saved scan, recorded by hand as the comparison hands
// its rows on: the walk's rows, each with what its path had in the scan, then
// the rows of what is gone.

#include "RecordedReport.h"

#include <optional>
#include <string>
#include <vector>

struct ComparedRow {
    char kind; // 'F' folder, 'M' the Main folder row, 'f' file, 'G' gone folder, 'g' gone file
    double size; // thousands of bytes; a gone row's is its size in the scan
    std::string path;
    std::optional<double> then = {}; // the size in the scan; none: the row is new (unused for gone rows)
};

inline void recordCompared(RecordedReport& report, bool fileList, const std::vector<ComparedRow>& rows)
{
    report.compareWith(ComparedScan{QStringLiteral("then.scan"), {}, QStringLiteral("/data"), {}, false});
    report.begin(fileList);
    for (const ComparedRow& row : rows) {
        const QString text = QString::fromStdString(row.path);
        const ExactSum thousands(std::uint64_t(row.size));
        RowChange change;
        change.isNew = !row.then;
        change.thenThousands = ExactSum(std::uint64_t(row.then.value_or(0)));
        switch (row.kind) {
        case 'f':
            report.fileRow({row.size, thousands, text, row.path, {}, &change});
            break;
        case 'G':
        case 'g':
            report.goneRow({row.kind == 'g', thousands, {}, 0, 0, text, row.path});
            break;
        default:
            report.folderRow({row.size, thousands, row.kind == 'M', 1, 0, 0, text, row.path, {}, &change});
        }
    }
    report.finish({});
}
