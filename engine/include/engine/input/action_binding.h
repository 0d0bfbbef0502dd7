// What drives one named action: keys, gamepad buttons and gamepad axes pushed past a threshold. The action is
// held while any of them is.
#pragma once

#include <vector>

#include "engine/input/input_codes.h"
#include "engine/reflection.h"

namespace qv {

struct AxisBinding {
    GamepadAxis axis = GamepadAxis::LeftX;
    float direction = 1.0f;  // +1: positive values count, -1: negative values count
    float threshold = 0.5f;  // of the axis after the dead zone, 0..1

    bool operator==(const AxisBinding&) const = default;

    template <class F>
    static void Reflect(F& f) {
        f.Field("axis", &AxisBinding::axis);
        f.Field("direction", &AxisBinding::direction);
        f.Field("threshold", &AxisBinding::threshold);
    }
};

struct ActionBinding {
    std::vector<Key> keys;
    std::vector<GamepadButton> buttons;
    std::vector<AxisBinding> axes;

    bool operator==(const ActionBinding&) const = default;

    template <class F>
    static void Reflect(F& f) {
        f.Field("keys", &ActionBinding::keys);
        f.Field("buttons", &ActionBinding::buttons);
        f.Field("axes", &ActionBinding::axes);
    }
};

}  // namespace qv
