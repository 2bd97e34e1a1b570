#include "MapPictureModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {

// The program's own folder, as the kernel knows it (not argv[0], which may
// be any name found on PATH).
std::string programFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string program(path, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string(".") : program.substr(0, slash);
}

} // namespace

std::optional<MapPictureModule> MapPictureModule::load(QString& error)
{
    const std::string path = programFolder() + "/" TREEWEIGH_MAP_MODULE;
    // Never unloaded: Qt's GUI keeps state of its own for the process.
    void* const module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    void* const entry = module ? ::dlsym(module, kWriteMapPictureSymbol) : nullptr;
    if (!entry) {
        error = QStringLiteral("the map cannot be drawn: %1").arg(QString::fromLocal8Bit(::dlerror()));
        return std::nullopt;
    }
    return MapPictureModule(reinterpret_cast<WriteMapPictureFunction*>(entry));
}

QString MapPictureModule::write(const QByteArray& path, QSize size, const RecordedReport& report) const
{
    QString error;
    m_write(path, size, report, error);
    return error;
}
