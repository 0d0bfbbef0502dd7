// Something that hears the input layer's events as they arrive (the interface system: pointers for hit
// testing and hover, keys and typed text for the focused input field). Positions are window pixels, origin
// top-left.
#pragma once

#include <string>

#include "engine/input/input_codes.h"
#include "engine/math.h"

namespace qv {

class InputListener {
  public:
    virtual ~InputListener() = default;
    // Pointer 0 is the mouse's left button; touches are pointers 1, 2, ... while their finger is down.
    virtual void OnPointerDown(int /*pointerId*/, Vec2 /*position*/) {}
    virtual void OnPointerMove(int /*pointerId*/, Vec2 /*position*/) {}
    virtual void OnPointerUp(int /*pointerId*/, Vec2 /*position*/) {}
    // The mouse moved, held or not (hover).
    virtual void OnMouseMove(Vec2 /*position*/) {}
    // `repeat` is set for the keyboard's auto-repeat while a key is held.
    virtual void OnKeyDown(Key /*key*/, bool /*repeat*/) {}
    virtual void OnTextInput(const std::string& /*utf8*/) {}
    // The input layer is going away; forget it.
    virtual void OnInputDestroyed() {}
};

}  // namespace qv
