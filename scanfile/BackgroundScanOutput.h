#pragma once

#include "ScanOutput.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// Hands a scan's bytes to another output on a thread of its own, so that
// compressing and writing them does not hold up the walk: the walk's
// thread only queues the pieces. A few pieces wait at most; past them the
// walk waits for the output, so memory stays flat when the disk is slow.
class BackgroundScanOutput : public ScanOutput {
public:
    explicit BackgroundScanOutput(std::unique_ptr<ScanOutput> output);
    ~BackgroundScanOutput() override;
    BackgroundScanOutput(const BackgroundScanOutput&) = delete;
    BackgroundScanOutput& operator=(const BackgroundScanOutput&) = delete;

    void write(std::string_view bytes) override;
    std::string finish(bool keep) override;

private:
    void writeQueued();
    void stop();

    std::unique_ptr<ScanOutput> m_output;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_queue;
    bool m_closing = false;
    std::thread m_writer;
};
