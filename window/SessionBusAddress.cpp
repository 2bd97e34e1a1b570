#include "SessionBusAddress.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace SessionBusAddress {

namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// A transport the bus library does not know: connecting fails at once, with
// nothing started and nothing opened.
constexpr char kNoBus[] = "disabled:";

// The bus library's own fallback before it launches one: a socket of this
// user at $XDG_RUNTIME_DIR/bus.
bool perUserBusExists()
{
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir == nullptr || *runtimeDir == '\0')
        return false;
    const std::string socketPath = std::string(runtimeDir) + "/bus";
    struct stat st {};
    return ::lstat(socketPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

} // namespace

void keepFromLaunchingABus()
{
    // The library reads an empty address as none.
    const char* address = std::getenv(kAddressVariable);
    if ((address != nullptr && *address != '\0') || perUserBusExists())
        return;
    ::setenv(kAddressVariable, kNoBus, 1);
}

} // namespace SessionBusAddress
