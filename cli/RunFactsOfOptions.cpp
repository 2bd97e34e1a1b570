/*
 * Turns the options and the scans read, if there are some, into the facts that go with a report's
 * records. Names given as bytes are decoded and encoded again as UTF-8, and options without effect
 * in the chosen mode are left out or set to false.
 */
#include "RunFactsOfOptions.h"

#include "ProgramIdentity.h"
#include "ThresholdText.h"
#include "Utf8Text.h"

#include <unistd.h>

#include <limits.h>


namespace {

std::string textOf(std::string_view bytes)
{
    const QByteArray utf8 = Utf8Text::decode(bytes).toUtf8();
    return {utf8.constData(), static_cast<std::size_t>(utf8.size())};
}

RunFacts::Mode modeOf(CommandLineOptions::Mode mode)
{
    switch (mode) {
    case CommandLineOptions::Mode::FilesOver: return RunFacts::Mode::FilesOver;
    case CommandLineOptions::Mode::FoldersOver: return RunFacts::Mode::FoldersOver;
    case CommandLineOptions::Mode::GrownOver: return RunFacts::Mode::GrownOver;
    case CommandLineOptions::Mode::All: break;
    }
    // Reached by All, and by a value outside the enumeration.
    return RunFacts::Mode::All;
}

} // namespace

std::string thisHostName()
{
    // Zeroed and one byte longer than the size passed on, so the name ends in NUL even if it fills
    // the rest.
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        return {};
    return host;
}

RunFacts runFactsOf(const CommandLineOptions& options, const std::vector<std::unique_ptr<NcduJsonReader>>& scans)
{
    RunFacts facts;
    facts.tool = "treeweigh-report";
    facts.version = ProgramIdentity::kFileVersion;

    // The entries' host: this machine's, or the one scan's (several scans'
    // rows are of this machine's report of them all).
    const std::string host = scans.size() == 1 ? scans.front()->metadata().host : thisHostName();
    if (!host.empty())
        facts.host = textOf(host);
    const std::string_view folder(options.folder.constData(), static_cast<std::size_t>(options.folder.size()));
    // The folder is given both as decoded text and as its original bytes, since decoding may not
    // be reversible for a name that is not valid UTF-8.
    facts.startText = Utf8Text::decode(folder);
    facts.startBytes = folder;
    if (!scans.empty()) {
        facts.listedByThisRun = false;
        // Several scans have no single time of listing, and a timestamp of 0 or less counts as not
        // known.
        if (scans.size() == 1 && scans.front()->metadata().timestamp > 0)
            facts.listedAt = scans.front()->metadata().timestamp;
        for (const std::unique_ptr<NcduJsonReader>& scan : scans)
            facts.fromScans.push_back(textOf(std::string_view(scan->fileName())));
    }

    facts.mode = modeOf(options.mode);
    // Mode All has no size, so the threshold stays unset and the size text is not parsed.
    if (options.mode != CommandLineOptions::Mode::All)
        facts.thresholdMegabytes = thresholdTextToInt(options.sizeText);
    facts.cascade = options.cascade;
    // Lists of files or of grown subtrees report the switch as off, whatever the options say.
    facts.topLevelOnly = options.topLevelOnly && options.mode != CommandLineOptions::Mode::FilesOver
        && options.mode != CommandLineOptions::Mode::GrownOver;
    facts.debug = options.debug;
    facts.oneFileSystem = options.walk.oneFileSystem;
    facts.diskUsage = options.walk.diskUsage;
    for (const std::string& pattern : options.walk.excludePatterns)
        facts.excludes.push_back(textOf(std::string_view(pattern)));
    return facts;
}
