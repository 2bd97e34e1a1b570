#pragma once

#include "CommandLineOptions.h"
#include "NcduJsonReader.h"
#include "RunFacts.h"

#include <memory>
#include <string>
#include <vector>

// This machine's host name (empty when it has none).
std::string thisHostName();

// The facts the records of a run give: the tool, this machine or the host
// the one scan read names, the start folder, when the listing was read, and
// the options as the run applies them. `options.folder` is the start folder
// (for --from-scan, once it is known).
RunFacts runFactsOf(const CommandLineOptions& options, const std::vector<std::unique_ptr<NcduJsonReader>>& scans);
