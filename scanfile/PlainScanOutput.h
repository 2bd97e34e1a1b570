#pragma once

#include "FileDescriptorOutput.h"
#include "ScanOutput.h"

#include <string>

// A scan file as it is: the bytes collected into large writes.
class PlainScanOutput : public ScanOutput {
public:
    PlainScanOutput(FileDescriptorOutput file);

    void write(std::string_view bytes) override;
    std::string finish(bool keep) override;

private:
    FileDescriptorOutput m_file;
    std::string m_buffer;
};
