/*
 * Opens a private session bus connection whose lifetime the caller controls.
 */
#include "services/session_bus.h"

namespace qv {

DBusConnection* OpenSessionBus(const std::string& address, std::string& error) {
    DBusError e;
    dbus_error_init(&e);
    DBusConnection* bus = nullptr;
    if (address.empty()) {
        bus = dbus_bus_get_private(DBUS_BUS_SESSION, &e);
    } else if ((bus = dbus_connection_open_private(address.c_str(), &e)) && !dbus_bus_register(bus, &e)) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        bus = nullptr;
    }
    if (!bus) {
        error = e.message ? e.message : "no session bus";
        dbus_error_free(&e);
        return nullptr;
    }
    // Otherwise libdbus could exit the process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(bus, false);
    return bus;
}

}  // namespace qv
