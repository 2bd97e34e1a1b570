#pragma once

#include "ReportByteStream.h"

class QIODevice;

// A report written to an open QIODevice (a QFile, a QSaveFile, a QBuffer).
// A refused write raises ScanError with the device's message; close leaves
// the device open, its owner commits or closes it.
class IODeviceByteStream : public ReportByteStream {
public:
    explicit IODeviceByteStream(QIODevice& device) : m_device(device) {}

    void write(std::string_view bytes) override;
    void close() override {}

private:
    QIODevice& m_device;
};
