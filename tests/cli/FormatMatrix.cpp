// Runs treeweigh-report's engine once per mode with the HTML, CSV and JSON
// formats attached to the same run, so that check_formats.py reads the three
// reports of every mode from one process instead of a process per report:
//
//     report_format_matrix OUTDIR NAME OPTION... [--next NAME OPTION...]...
//
// Each run takes treeweigh-report's options, FOLDER included, and writes
// OUTDIR/NAME.html, NAME.csv, NAME.json and NAME.labels (the totals line
// that treeweigh-report writes to stderr, then its exit status: 0, or 1 when
// an error ended the run).

#include "CommandLineOptions.h"
#include "CommandLineView.h"
#include "CsvReportFormat.h"
#include "HtmlReportFormat.h"
#include "JsonReportFormat.h"
#include "StreamDocument.h"
#include "TreeWeighScan.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File create(const std::string& path)
{
    return File(std::fopen(path.c_str(), "wb"), &std::fclose);
}

bool runMode(const std::string& outPrefix, const QByteArrayList& arguments)
{
    const ParsedCommandLine parsed = parseCommandLine(arguments, WorkingFolder::current());
    if (!parsed.options) {
        std::fprintf(stderr, "%s: %s\n", outPrefix.c_str(), parsed.error.toLocal8Bit().constData());
        return false;
    }
    const CommandLineOptions& options = *parsed.options;
    const File html = create(outPrefix + ".html");
    const File csv = create(outPrefix + ".csv");
    const File json = create(outPrefix + ".json");
    const File labels = create(outPrefix + ".labels");
    if (!html || !csv || !json || !labels) {
        std::perror(outPrefix.c_str());
        return false;
    }

    // As treeweigh-report sets up its run, with all three formats attached.
    const NumberFormat numberFormat = NumberFormat::system();
    StreamDocument htmlDocument(html.get());
    StreamDocument csvDocument(csv.get());
    StreamDocument jsonDocument(json.get());
    CommandLineView view(options, htmlDocument, nullptr, numberFormat);
    TreeWeighScan scan(view, numberFormat);
    scan.setLookAhead(options.lookAhead);
    scan.setWalkOptions(options.walk);
    QString stripe; // a fresh process's: no row striped yet
    HtmlReportFormat htmlFormat(htmlDocument, numberFormat, stripe);
    CsvReportFormat csvFormat(csvDocument);
    JsonReportFormat jsonFormat(jsonDocument);
    scan.setReportFormats({&htmlFormat, &csvFormat, &jsonFormat});

    int exitCode = 0;
    try {
        scan.RunTreeWeigh();
    } catch (const std::exception&) {
        exitCode = 1;
    }
    std::fprintf(labels.get(), "%s\n%d\n", view.totalsLine().toLocal8Bit().constData(), exitCode);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: report_format_matrix OUTDIR NAME OPTION... [--next NAME OPTION...]...\n", stderr);
        return 2;
    }
    const std::string outDir = argv[1];
    bool allRan = true;
    for (int i = 2; i < argc;) {
        const std::string name = argv[i++];
        QByteArrayList arguments;
        while (i < argc && std::string(argv[i]) != "--next")
            arguments << QByteArray(argv[i++]);
        ++i; // past "--next"
        allRan = runMode(outDir + "/" + name, arguments) && allRan;
    }
    return allRan ? 0 : 1;
}
