#pragma once

#include <string_view>

// Where a byte-oriented report (CSV, JSON) goes: written in order, then
// closed. A refused write raises an exception.
class ReportByteStream {
public:
    virtual ~ReportByteStream() = default;
    virtual void write(std::string_view bytes) = 0;
    virtual void close() = 0;
};
