// The user's folders as the XDG base directory rules name them: a variable that holds a relative path is
// ignored (it would depend on where the game was started), and without $HOME the home folder comes from
// the user database. Empty when there is no home folder at all: callers then save nothing rather than fall
// back to a folder other users share.
#pragma once

#include <string>

namespace qv {

// $XDG_DATA_HOME, else <home>/.local/share.
std::string UserDataHome();
// $XDG_CONFIG_HOME, else <home>/.config.
std::string UserConfigHome();
// $XDG_STATE_HOME, else <home>/.local/state.
std::string UserStateHome();

}  // namespace qv
