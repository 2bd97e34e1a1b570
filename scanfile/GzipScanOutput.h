#pragma once

#include "FileDescriptorOutput.h"
#include "ScanOutput.h"

#include <zlib.h>

#include <string>

// A scan file compressed as gzip (zlib's deflate with a gzip header), as
// `gzip -d` and `ncdu -f` read it.
class GzipScanOutput : public ScanOutput {
public:
    GzipScanOutput(FileDescriptorOutput file);
    ~GzipScanOutput() override;
    GzipScanOutput(const GzipScanOutput&) = delete;
    GzipScanOutput& operator=(const GzipScanOutput&) = delete;

    void write(std::string_view bytes) override;
    std::string finish(bool keep) override;

private:
    void deflateInto(int flush);

    FileDescriptorOutput m_file;
    z_stream m_stream{};
    bool m_ready = false;
    std::string m_out;
};
