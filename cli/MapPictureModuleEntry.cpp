// The entry of the map's drawing module, the only symbol it exports.

#include "MapPictureEntry.h"
#include "MapPictureFile.h"

#include <QFile>

#include <exception>
#include <new>
#include <type_traits>

extern "C" __attribute__((visibility("default"))) void treeweigh_write_map_picture(const QByteArray& path, QSize size,
                                                                                    const RecordedReport& report,
                                                                                    QString& error)
{
    static_assert(std::is_same_v<decltype(treeweigh_write_map_picture), WriteMapPictureFunction>);
    // Nothing thrown crosses into the program: the module's own types
    // (its hidden copy of the engine's) are not the program's.
    try {
        error = MapPictureFile::write(path, size, report);
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("cannot write the map to %1: out of memory").arg(QFile::decodeName(path));
    } catch (const std::exception& e) {
        error = QStringLiteral("cannot write the map to %1: %2").arg(QFile::decodeName(path), QString::fromLocal8Bit(e.what()));
    }
}
