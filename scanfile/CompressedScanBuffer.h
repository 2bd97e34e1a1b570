#pragma once

#include "ScanOutput.h"

#include <zstd.h>

#include <memory>
#include <string>

// A scan kept in memory, Zstandard-compressed as it is written (a few bytes
// an entry), to be written out later as a file of any kind: the window keeps
// each run's scan so, for "Save Scan As…", and writes no file of its own.
class CompressedScanBuffer : public ScanOutput {
public:
    CompressedScanBuffer();

    void write(std::string_view bytes) override;
    // Ends the frame; `keep` says the scan is whole, and only then can it be written out.
    std::string finish(bool keep) override;

    bool isWhole() const { return m_whole; }
    std::size_t compressedSize() const { return m_packed.size(); }
    // Unpacks the scan into `output` and finishes it: why it could not be written, or "".
    std::string writeTo(ScanOutput& output) const;

private:
    struct FreeContext {
        void operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
    };
    void compress(std::string_view bytes, ZSTD_EndDirective mode);

    std::unique_ptr<ZSTD_CCtx, FreeContext> m_context;
    std::string m_packed;
    std::string m_error;
    bool m_whole = false;
};
