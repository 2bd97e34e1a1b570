// The map of the space: the tree built from a run's rows, its layout and the
// cushions painted at 1600 × 1000, and again after a resize to 1400 × 900,
// for row tables made in memory in the shapes of real trees:
//   20,020 folders   20 folders of 1,000 folders each (the walk fixture's shape)
//   300,300 folders  300 folders of 1,000 folders each (the dense fixture's shape)
//   300,000 folders  a deeper random tree (each folder under one made before
//                    it, picked at random: paths a dozen folders deep and more)
// Each figure is the median of RUNS runs; memory is the bytes the tree and
// the tiles hold per folder, beyond the recorded rows.
//
//   bench-map [RUNS]

#include "RecordedReport.h"
#include "ReportTreemap.h"
#include "TreemapPicture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

struct Folder {
    std::string path;
    double ownThousands;
};

// Rows as a run with a row per folder writes them: each folder after its
// subfolders, its size its own files.
void record(RecordedReport& report, const std::vector<Folder>& folders, const std::vector<std::vector<int>>& children)
{
    report.begin(false);
    std::function<void(int)> visit = [&](int index) {
        for (const int child : children[std::size_t(index)])
            visit(child);
        const Folder& folder = folders[std::size_t(index)];
        report.folderRow({folder.ownThousands, ExactSum(std::uint64_t(folder.ownThousands)), false, 1, 1, 0,
                          QString::fromStdString(folder.path), folder.path, {}});
    };
    visit(0);
    report.finish({});
    report.compact();
}

double ownSize(std::mt19937& random)
{
    // Most folders small, a few large: sizes spread over five decades.
    std::uniform_real_distribution<double> exponent(0, 5);
    return std::floor(std::pow(10.0, exponent(random)));
}

void makeWide(RecordedReport& report, int top, int below)
{
    std::mt19937 random(1);
    std::vector<Folder> folders{{"./", 0}};
    std::vector<std::vector<int>> children(1);
    for (int t = 0; t < top; ++t) {
        const int topIndex = int(folders.size());
        folders.push_back({"./top-" + std::to_string(t) + "/", ownSize(random)});
        children.emplace_back();
        children[0].push_back(topIndex);
        for (int b = 0; b < below; ++b) {
            children[std::size_t(topIndex)].push_back(int(folders.size()));
            folders.push_back({folders[std::size_t(topIndex)].path + "folder-" + std::to_string(b) + "/", ownSize(random)});
            children.emplace_back();
        }
    }
    record(report, folders, children);
}

void makeDeep(RecordedReport& report, int count)
{
    // Each folder under one picked at random from those made before it: a
    // random recursive tree, its paths about a dozen folders deep and some
    // more than twenty.
    std::mt19937 random(2);
    std::vector<Folder> folders{{"./", 0}};
    std::vector<std::vector<int>> children(1);
    for (int i = 1; i < count; ++i) {
        std::uniform_int_distribution<int> pick(0, i - 1);
        const int parent = pick(random);
        children[std::size_t(parent)].push_back(i);
        folders.push_back({folders[std::size_t(parent)].path + "d" + std::to_string(i) + "/", ownSize(random)});
        children.emplace_back();
    }
    record(report, folders, children);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measure(const char* shape, const RecordedReport& report, int runs)
{
    std::vector<double> build, first, layoutOnly, resize, names;
    std::size_t treeBytes = 0;
    std::size_t tileBytes = 0;
    std::size_t tiles = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        const ReportTreemap map(report);
        build.push_back(double(timer.nsecsElapsed()) / 1e6);

        TreemapPicture picture;
        timer.restart();
        picture.render(map, map.tree().root(), QSize(1600, 1000));
        first.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        const auto laidOut = TreemapLayout::layout(map.tree(), map.tree().root(), MapRect{0, 0, 1600, 1000});
        layoutOnly.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        picture.drawNames(map, QGuiApplication::font());
        names.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        picture.render(map, map.tree().root(), QSize(1400, 900));
        resize.push_back(double(timer.nsecsElapsed()) / 1e6);

        picture.render(map, map.tree().root(), QSize(1600, 1000));
        treeBytes = map.bytesHeld();
        tileBytes = picture.bytesHeld();
        tiles = picture.tiles().size();
    }
    const double folders = double(report.rowCount());
    std::printf("%-40s rows from the report %7.1f ms; layout and paint at 1600x1000 %6.1f ms (layout alone %5.1f ms), "
                "names %5.1f ms; after a resize to 1400x900 %6.1f ms (x%.2f of the first); the first run's first "
                "paint, its pixels fresh from the system: %.1f ms\n",
                shape, median(build), median(first), median(layoutOnly), median(names), median(resize),
                median(resize) / median(first), first.front());
    std::printf("%-40s %zu tiles; bytes per folder: tree %.1f + tiles %.1f = %.1f (the rows themselves: %.1f)\n", "",
                tiles, double(treeBytes) / folders, double(tileBytes) / folders,
                double(treeBytes + tileBytes) / folders, double(report.bytesHeld()) / folders);
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv); // the names' fonts
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    {
        RecordedReport report;
        makeWide(report, 20, 1000);
        measure("20,020 folders (20 x 1,000)", report, runs);
    }
    {
        RecordedReport report;
        makeWide(report, 300, 1000);
        measure("300,300 folders (300 x 1,000)", report, runs);
    }
    {
        RecordedReport report;
        makeDeep(report, 300000);
        measure("300,000 folders (random, deep)", report, runs);
    }
    return 0;
}
