#pragma once

#include <string>
#include <vector>

// Runs the probe program `probe` with exactly `environment` (nothing of the
// test's own) and gives back what it printed on stdout. A build for another
// processor passes its emulator, which then runs the probe. Where the probe
// cannot be started or does not exit with 0, the text says so ("spawn: ...",
// "probe failed: ..."), which no probe prints.
std::string probeOutput(const std::string& probe, const std::string& emulator,
                        const std::vector<std::string>& environment);
