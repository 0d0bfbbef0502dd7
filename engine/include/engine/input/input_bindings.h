// The bindings of every named action as data (data/input/bindings.json), read over the defaults:
//
//   {
//     "version": 1,
//     "actions": {
//       "gas":       {"keys": ["Up", "W"], "buttons": ["A"],
//                     "axes": [{"axis": "RightTrigger", "direction": 1, "threshold": 0.3}]},
//       "ui_submit": {"keys": ["Enter", "Space"], "buttons": ["A"]}
//     }
//   }
//
// An action the file names gets exactly the binding written there (keys, buttons or axes left out are none);
// an action it leaves out keeps its default. Key, button and axis names are those of input_codes.h; an axis
// counts with `direction` 1 (positive values) or -1, once past `threshold` (0..1, after the dead zone).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/input/action_binding.h"
#include "engine/reflection.h"

namespace qv {

struct InputBindings {
    static constexpr int VERSION = 1;

    std::map<std::string, ActionBinding> actions;

    // The driving actions and the menu actions as the game ships them.
    static InputBindings Defaults();

    // The defaults with a bindings document read over them. Every problem goes to `problems` with its place
    // and what became of it: a bad action keeps its default and the other actions still apply; a document
    // that is no bindings file (not an object, a newer version, no "actions") leaves every default.
    static InputBindings Read(const Json& document, const std::string& file,
                              std::vector<DataError>& problems);
    // The same from a file; one that cannot be read or is not JSON leaves every default.
    static InputBindings LoadFile(const std::string& path, std::vector<DataError>& problems);
};

}  // namespace qv
