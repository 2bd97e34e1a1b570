#pragma once

// The desktop session's message bus. Qt's accessibility bridge asks for it as
// soon as the window's controls are made; when no bus address is set, the bus
// library would start `dbus-launch` to make one.
namespace SessionBusAddress {

// Leaves a bus the session has for the library to use: the one named in
// DBUS_SESSION_BUS_ADDRESS, or the per-user bus at $XDG_RUNTIME_DIR/bus.
// Without either, sets the address to one the library refuses at once, so
// that no program is started. Call before the application object exists.
void keepFromLaunchingABus();

} // namespace SessionBusAddress
