// treeweigh-report run as a real process, for the end-to-end tests.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the tool; `whileRunning` gets its pid and its stdout descriptor
// before anything has been read from it; `beforeExec` runs in the child
// (a working folder, a limit, a terminal); `program` is the tool's
// build, or a copy of it.
ProcessResult runReport(std::vector<std::string> arguments,
                        const std::function<void(pid_t, int)>& whileRunning = {},
                        const std::function<void()>& beforeExec = {},
                        const std::string& program = TREEWEIGH_REPORT);
