// Platform-neutral codes for keys and gamepad controls, with the names data uses for them ("Up", "W",
// "Escape", "RightTrigger"...).
#pragma once

#include <string>

#include "engine/reflection.h"

namespace qv {

// Unknown comes first and so has the value 0, which is what a value-initialised Key reads as.
// Count has to stay last: Input sizes its keys_ array with it, so a code added after it would
// index past the end. Data holds the names and not these numbers, so a code's position never
// reaches a file.
enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Up,
    Down,
    Left,
    Right,
    Escape,
    Enter,
    Space,
    Backspace,
    Delete,
    Tab,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Unlike Key there is no Unknown here, and 0 is a real button, A. Count stays last because it
// sizes the buttons array in each Input::Gamepad.
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Sticks read -1..1 (y positive down), triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

const char* KeyName(Key key);
// Key::Unknown for a name that is no key.
Key KeyFromName(const std::string& name);
const char* GamepadButtonName(GamepadButton button);
// Success is the return value because GamepadButton has no code to spare for "no such button";
// KeyFromName can answer Key::Unknown instead. GamepadAxisFromName follows the same pattern.
bool GamepadButtonFromName(const std::string& name, GamepadButton& out);
const char* GamepadAxisName(GamepadAxis axis);
bool GamepadAxisFromName(const std::string& name, GamepadAxis& out);

// In data the codes are their names.
template <>
struct FieldCodec<Key> {
    static const char* TypeName() { return "key name"; }
    // KeyName's text becomes a JSON string, so renaming a key changes what is written for it.
    static Json Write(const Key& k, WriteContext&) { return KeyName(k); }
    static bool Read(const Json& j, Key& out, ReadContext& ctx);
};
template <>
struct FieldCodec<GamepadButton> {
    static const char* TypeName() { return "gamepad button name"; }
    static Json Write(const GamepadButton& b, WriteContext&) { return GamepadButtonName(b); }
    static bool Read(const Json& j, GamepadButton& out, ReadContext& ctx);
};
template <>
struct FieldCodec<GamepadAxis> {
    static const char* TypeName() { return "gamepad axis name"; }
    static Json Write(const GamepadAxis& a, WriteContext&) { return GamepadAxisName(a); }
    static bool Read(const Json& j, GamepadAxis& out, ReadContext& ctx);
};

}  // namespace qv
