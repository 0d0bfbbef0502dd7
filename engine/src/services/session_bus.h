// A private connection to the user's session bus, or to the bus at `address` (tests run one of their own).
#pragma once

#include <dbus/dbus.h>

#include <string>

namespace qv {

// nullptr, with the reason, when there is no bus to reach. The caller closes and unrefs the connection.
DBusConnection* OpenSessionBus(const std::string& address, std::string& error);

}  // namespace qv
