/*
 * Translates keys, gamepad buttons and gamepad axes to names and back, and reads them from JSON.
 * One table per enum serves both directions: an entry's position is the enum's value, so the
 * tables must follow the order of the enums. The codecs at the end go through ReadNamed, which
 * turns a wrong type or an unknown name into an error through the ReadContext.
 */
#include "engine/input/input_codes.h"

#include <array>

namespace qv {

namespace {

// Insert a new name at the place its enum value has. Too many names fail to compile, but too few
// leave null pointers at the end, which FromName would then compare with.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> KEY_NAMES = {
    "Unknown",  "A",   "B",    "C",    "D",         "E",          "F",        "G",         "H",
    "I",        "J",   "K",    "L",    "M",         "N",          "O",        "P",         "Q",
    "R",        "S",   "T",    "U",    "V",         "W",          "X",        "Y",         "Z",
    "0",        "1",   "2",    "3",    "4",         "5",          "6",        "7",         "8",
    "9",        "Up",  "Down", "Left", "Right",     "Escape",     "Enter",    "Space",     "Backspace",
    "Delete",   "Tab", "Home", "End",  "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt",
    "RightAlt", "F1",  "F2",   "F3",   "F4",        "F5",         "F6",       "F7",        "F8",
    "F9",       "F10", "F11",  "F12"};

// Same order rule as KEY_NAMES. These names are also what JSON must contain, so renaming one
// breaks the data that uses it.
constexpr std::array<const char*, static_cast<size_t>(GamepadButton::Count)> BUTTON_NAMES = {"A",
                                                                                             "B",
                                                                                             "X",
                                                                                             "Y",
                                                                                             "Back",
                                                                                             "Guide",
                                                                                             "Start",
                                                                                             "LeftStick",
                                                                                             "RightStick",
                                                                                             "LeftShoulder",
                                                                                             "RightShoulder",
                                                                                             "DpadUp",
                                                                                             "DpadDown",
                                                                                             "DpadLeft",
                                                                                             "DpadRight"};

// Same order rule: "LeftTrigger" stands at 4 and must be value 4 of GamepadAxis.
constexpr std::array<const char*, static_cast<size_t>(GamepadAxis::Count)> AXIS_NAMES = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

// Exact, case-sensitive search: "D" is found at 4 in KEY_NAMES and becomes the Key of value 4,
// while "d" is not found. Without a match `out` stays untouched, which the callers rely on.
template <class E, size_t N>
bool FromName(const std::array<const char*, N>& names, const std::string& name, E& out) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// Joins the names for an error message. E appears in no parameter, so callers must spell it out.
template <class E, size_t N>
std::string Choices(const std::array<const char*, N>& names) {
    std::string s;
    for (size_t i = 0; i < N; ++i) s += (i ? ", " : "") + std::string(names[i]);
    return s;
}

// Tells the two mistakes apart: a value that is no string is reported by its JSON type, an unknown
// name together with the names to choose from.
template <class E, size_t N>
bool ReadNamed(const Json& j, E& out, ReadContext& ctx, const std::array<const char*, N>& names,
               const char* what) {
    if (!j.is_string()) return ctx.Fail(std::string("expected ") + what + ", found " + j.type_name());
    if (FromName(names, j.get<std::string>(), out)) return true;
    return ctx.Fail("unknown " + std::string(what) + " '" + j.get<std::string>() + "' (one of " +
                    Choices<E>(names) + ")");
}

}  // namespace

const char* KeyName(Key key) {
    // A negative value becomes a huge size_t, so the one comparison below covers both ends.
    auto i = static_cast<size_t>(key);
    return i < KEY_NAMES.size() ? KEY_NAMES[i] : "Unknown";
}

Key KeyFromName(const std::string& name) {
    // Remains the answer when the name is not found. The text "Unknown" gives the same result, so
    // the two cases look alike to the caller.
    Key k = Key::Unknown;
    FromName(KEY_NAMES, name, k);
    return k;
}

const char* GamepadButtonName(GamepadButton button) {
    auto i = static_cast<size_t>(button);
    return i < BUTTON_NAMES.size() ? BUTTON_NAMES[i] : "?";
}

// Buttons have no "Unknown" entry to return for a failure, hence the bool; `out` is written only
// on a match.
bool GamepadButtonFromName(const std::string& name, GamepadButton& out) {
    return FromName(BUTTON_NAMES, name, out);
}

const char* GamepadAxisName(GamepadAxis axis) {
    auto i = static_cast<size_t>(axis);
    return i < AXIS_NAMES.size() ? AXIS_NAMES[i] : "?";
}

bool GamepadAxisFromName(const std::string& name, GamepadAxis& out) {
    return FromName(AXIS_NAMES, name, out);
}

bool FieldCodec<Key>::Read(const Json& j, Key& out, ReadContext& ctx) {
    // Read into a local first, so a refused value leaves `out` as it was.
    Key k = Key::Unknown;
    if (!ReadNamed(j, k, ctx, KEY_NAMES, "key name")) return false;
    // "Unknown" is in the name table and passes ReadNamed, so it has to be refused separately.
    if (k == Key::Unknown) return ctx.Fail("'Unknown' is no key");
    out = k;
    return true;
}

bool FieldCodec<GamepadButton>::Read(const Json& j, GamepadButton& out, ReadContext& ctx) {
    // Can write straight to `out`: the table has no entry to refuse, and a failed search does not
    // touch it.
    return ReadNamed(j, out, ctx, BUTTON_NAMES, "gamepad button name");
}

bool FieldCodec<GamepadAxis>::Read(const Json& j, GamepadAxis& out, ReadContext& ctx) {
    return ReadNamed(j, out, ctx, AXIS_NAMES, "gamepad axis name");
}

}  // namespace qv
