#include "PendingSignals.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Whether `signal` is among the signals pending for the whole process or
// for its main thread, as /proc tells them (SigPnd, ShdPnd: hexadecimal masks).
bool isPending(pid_t pid, int signal, bool& gone)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    gone = !status;
    std::string line;
    bool pending = false;
    while (std::getline(status, line)) {
        if (line.starts_with("State:") && line.find('Z') != std::string::npos)
            gone = true;
        if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            pending = pending || ((mask >> (signal - 1)) & 1) != 0;
        }
    }
    return pending;
}

} // namespace

bool waitUntilSignalTaken(pid_t pid, int signal)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        bool gone = false;
        if (!isPending(pid, signal, gone))
            return !gone;
        if (gone || std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
