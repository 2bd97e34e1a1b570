#pragma once

#include <chrono>

// What the kernel accounts to one thread, as far as the look-ahead judges
// its reads by it: whether they waited on the storage.
struct ThreadAccount {
    std::chrono::nanoseconds cpu;          // CPU time used, to the nanosecond
    std::chrono::nanoseconds waitedForCpu; // ready to run, waiting for a CPU
    long blocks = 0;                       // times it gave up its CPU to wait
};
