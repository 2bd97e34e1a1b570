/*
 * Passes report bytes to a QIODevice, raising ScanError unless the device takes all of them.
 */
#include "IODeviceByteStream.h"

#include "ScanErrors.h"

#include <QIODevice>

void IODeviceByteStream::write(std::string_view bytes)
{
    const auto length = static_cast<qint64>(bytes.size());
    // Catches both -1 for an error and a partial count.
    if (m_device.write(bytes.data(), length) != length)
        throw ScanError("Cannot write the report: " + m_device.errorString().toStdString());
}
