#pragma once

#include "RunLimits.h"
#include "ThreadAccount.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

// How a look-ahead reads: how many helper threads it may run and which
// subfolders it may read at all.
struct LookAheadTuning {
    // The ceiling of helpers: with the walk's own read, at most 16 folders
    // are read at once, 16 requests on the file system at the most. Helpers
    // beyond the first start while those running wait on the storage, and
    // the storage decides how many help: a cold disk or a network file
    // system serves many requests at once even where there are only two
    // cores to issue them. They also start while the walk catches up with
    // helpers busy on their CPUs, but only as long as each thread has a CPU
    // of its own (see cpus).
    std::size_t maxHelpers = 15;
    // Helpers started at once, before any read was seen to wait (tests).
    std::size_t initialHelpers = 1;
    // The CPUs the look-ahead's threads may run on, in place of the
    // process's CPU set (tests: a machine of any size).
    std::optional<std::size_t> cpus;
    // Whether the walk may enter a subfolder of the given name: nothing the
    // walk will not enter is read ahead. Called on any of the look-ahead's
    // threads, so it must be safe to call from several at once. Unset: every
    // subfolder may be entered.
    std::function<bool(std::string_view name)> mayEnter;
    // Where the walk takes files in runs (OpenFolder::takeFiles), the limits
    // every one of its runs keeps to, whatever its count of files: the files
    // that may join one are then read ahead as their sums and names alone
    // (FolderSnapshot), and one asked for on its own comes with the bytes
    // the walk counts. Unset: every entry is kept whole, for a walk that
    // keeps or tallies what it lists.
    std::optional<RunLimits> runs;
    // Runs on a helper before each folder it reads, with the folder's name
    // (tests: storage that is slow to answer).
    std::function<void(std::string_view name)> beforeHelperRead;
    // What a helper's thread has been accounted so far, in place of the
    // kernel's account (tests: storage and a scheduler made up, so that
    // when more helpers start depends on the reads alone). Called on the
    // helper itself.
    std::function<std::optional<ThreadAccount>()> helperAccount;
};
