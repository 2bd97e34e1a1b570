#pragma once

#include "FileDescriptorOutput.h"
#include "ScanOutput.h"

#include <zstd.h>

#include <memory>
#include <string>

// A scan file compressed as one Zstandard frame, as `zstd -d` and
// `ncdu -f` (2.x) read it.
class ZstdScanOutput : public ScanOutput {
public:
    ZstdScanOutput(FileDescriptorOutput file);

    void write(std::string_view bytes) override;
    std::string finish(bool keep) override;

private:
    struct FreeContext {
        void operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
    };
    bool compress(std::string_view bytes, ZSTD_EndDirective mode);

    FileDescriptorOutput m_file;
    std::unique_ptr<ZSTD_CCtx, FreeContext> m_context;
    std::string m_out;
    std::string m_error;
};
