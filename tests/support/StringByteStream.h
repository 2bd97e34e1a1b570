#pragma once

#include "ReportByteStream.h"

#include <string>
#include <string_view>

// A report stream that keeps what is written, and counts its closes.
class StringByteStream : public ReportByteStream {
public:
    std::string bytes;
    int closes = 0;
    void write(std::string_view piece) override { bytes += piece; }
    void close() override { ++closes; }
};
