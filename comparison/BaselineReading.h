#pragma once

#include "BaselineSource.h"
#include "ComparedScan.h"
#include "ScanBaseline.h"
#include "WalkOptions.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

class NcduJsonReader;

// What is compared, as the run will walk.
struct ComparisonRequest {
    enum class Rows : std::uint8_t { Folders, Files, Grown };

    std::string scanFile;
    std::string folder;          // the run's start folder, as bytes
    std::uint64_t runDevice = 0; // the device it lies on (0: not known)
    WalkOptions walk;
    bool cascade = true;
    Rows rows = Rows::Folders;
    bool topLevelTotals = true;      // rows of top-level subfolders give their subtrees
    std::optional<double> threshold; // the Over modes' size, thousands of bytes
};

// A saved scan read into the ScanBaseline a run is compared with, on a
// thread of its own while the run walks (the scan's reading would otherwise
// come on top of the walk's time). The scan's head is read and checked
// before: a scan whose root is not the start folder or above it, or that
// lists the start folder on another device, is refused (ComparisonRefused),
// as is a file that is no scan. What the reading finds later (a scan cut
// short, the start folder on another device below the root) is thrown
// where the comparison asks for the baseline, and ends the run.
class BaselineReading : public BaselineSource {
public:
    struct ComparisonRefused : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    explicit BaselineReading(ComparisonRequest request);
    // Stops a reading still going, and waits for its thread.
    ~BaselineReading() override;
    BaselineReading(const BaselineReading&) = delete;
    BaselineReading& operator=(const BaselineReading&) = delete;

    // The scan as the report names it.
    const ComparedScan& scan() const { return m_scan; }

    ScanBaseline* ready() override;
    ScanBaseline& wait() override;

private:
    void read();
    ScanBaseline& joined();

    const ComparisonRequest m_request;
    std::unique_ptr<NcduJsonReader> m_reader;
    ComparedScan m_scan;
    std::unique_ptr<ScanBaseline> m_baseline;
    std::exception_ptr m_error;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_stop{false};
    bool m_joined = false;
    std::thread m_thread;
};
