// Settings of the device services (account keys, addresses, providers): read from the environment as
// QV_<NAME>, so that a build never carries them in its code and a test or a player can change them.
//
//   std::string url = Setting("REMOTE_CONFIG_URL");   // $QV_REMOTE_CONFIG_URL, or ""
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The value of $QV_<name>, or `fallback` when it is unset or empty.
std::string Setting(std::string_view name, std::string fallback = {});

// The user's directories: $XDG_<kind>_HOME/quorvane, or the XDG default under $HOME
// (kind "STATE" → ~/.local/state, "CONFIG" → ~/.config, "DATA" → ~/.local/share); empty when the user has
// no home folder.
std::string UserDirectory(std::string_view kind);

}  // namespace qv
