#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <thread>

// How a look-ahead reads: how many helper threads it may run and which
// subfolders it may read at all.
struct LookAheadTuning {
    // The ceiling of helpers: two per core, at most 15. With the walk's own
    // read, at most one more folder than this is read at once, 16 requests
    // on the file system at the most. Helpers beyond the first start only
    // while those running wait on the storage. Reading a folder costs CPU
    // time in the kernel and in the processes behind a network file system
    // (sshfs, ssh) too: on two cores, four helpers read a tree over sshfs
    // faster than fifteen.
    std::size_t maxHelpers = std::clamp<std::size_t>(2 * std::thread::hardware_concurrency(), 2, 15);
    // Helpers started at once, before any read was seen to wait (tests).
    std::size_t initialHelpers = 1;
    // Whether the walk may enter a subfolder of the given name: nothing the
    // walk will not enter is read ahead. Called on any of the look-ahead's
    // threads, so it must be safe to call from several at once. Unset: every
    // subfolder may be entered.
    std::function<bool(std::string_view name)> mayEnter;
    // Runs on a helper before each folder it reads (tests: storage that is slow to answer).
    std::function<void()> beforeHelperRead;
};
