// The input layer: keyboard, mouse, touches, gamepads and the named actions read from them: the ride's
// ("gas", "brake", "lean_back", "lean_forward", "pause") and the menus' ("ui_up" ... "ui_cancel"), bound in
// data (input_bindings.h). The platform backend feeds it platform-neutral events; anything can query it,
// and listeners (the interface system) hear pointer, key and text events as they arrive.
//
// "This frame" runs from one EndFrame to the next: an event that arrives before or during a frame's
// callbacks counts as pressed (or released) in that frame. A press and release inside one frame still reads
// as pressed and released, so a quick tap is never lost.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/action_binding.h"
#include "engine/input/input_backend.h"
#include "engine/input/input_bindings.h"
#include "engine/input/input_codes.h"
#include "engine/input/input_listener.h"
#include "engine/math.h"

namespace qv {

class Input : public EngineSystem {
  public:
    static constexpr const char* ACTION_GAS = "gas";
    static constexpr const char* ACTION_BRAKE = "brake";
    static constexpr const char* ACTION_LEAN_BACK = "lean_back";
    static constexpr const char* ACTION_LEAN_FORWARD = "lean_forward";
    static constexpr const char* ACTION_PAUSE = "pause";
    // Menus: move the focus, press the focused button, go back, and cycle the focus (Shift reverses
    // ui_next).
    static constexpr const char* ACTION_UI_UP = "ui_up";
    static constexpr const char* ACTION_UI_DOWN = "ui_down";
    static constexpr const char* ACTION_UI_LEFT = "ui_left";
    static constexpr const char* ACTION_UI_RIGHT = "ui_right";
    static constexpr const char* ACTION_UI_SUBMIT = "ui_submit";
    static constexpr const char* ACTION_UI_CANCEL = "ui_cancel";
    static constexpr const char* ACTION_UI_NEXT = "ui_next";
    static constexpr const char* ACTION_UI_PREVIOUS = "ui_previous";
    static constexpr int MOUSE_LEFT = 1;
    static constexpr int MOUSE_MIDDLE = 2;
    static constexpr int MOUSE_RIGHT = 3;
    static constexpr int MOUSE_POINTER = 0;  // the pointer id of the mouse's left button

    // A pointer that is down: the mouse's left button (id 0) or a finger (ids from 1).
    struct Pointer {
        int id = 0;
        Vec2 position;       // window pixels
        Vec2 startPosition;  // where it went down
    };

    Input();
    ~Input() override;

    // Sticks read 0 inside this fraction of their travel, and the rest is stretched back to 0..1.
    float deadZone = 0.25f;

    // --- platform events (window pixels, origin top-left) ---
    void KeyDown(Key key, bool repeat = false);
    void KeyUp(Key key);
    void MouseMove(Vec2 position);
    void MouseButtonDown(int button, Vec2 position);
    void MouseButtonUp(int button, Vec2 position);
    // Touches by the platform's finger id; each finger gets its own pointer id while it is down.
    void FingerDown(int64_t finger, Vec2 position);
    void FingerMove(int64_t finger, Vec2 position);
    void FingerUp(int64_t finger, Vec2 position);
    void TextInput(const std::string& utf8);
    void GamepadAdded(int gamepadId, const std::string& name);
    void GamepadRemoved(int gamepadId);
    void GamepadButtonChanged(int gamepadId, GamepadButton button, bool down);
    // Sticks -1..1, triggers 0..1, as the device reports them (the dead zone is applied when read).
    void GamepadAxisChanged(int gamepadId, GamepadAxis axis, float value);
    // The window lost focus: everything held is let go, so nothing stays stuck down.
    void ReleaseAll();

    // --- keyboard and mouse ---
    bool KeyHeld(Key key) const;
    bool KeyPressed(Key key) const;
    bool KeyReleased(Key key) const;
    Vec2 mousePosition() const { return mousePosition_; }
    bool MouseButtonHeld(int button) const;
    bool MouseButtonPressed(int button) const;
    bool MouseButtonReleased(int button) const;

    // --- pointers ---
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* FindPointer(int pointerId) const;
    int touchCount() const;

    // --- gamepads (id -1 asks about any gamepad) ---
    std::vector<int> gamepads() const;
    bool hasGamepad() const { return !gamepads_.empty(); }
    bool GamepadButtonHeld(int gamepadId, GamepadButton button) const;
    // With the dead zone applied for sticks; the strongest of all gamepads for id -1.
    float GamepadAxisValue(int gamepadId, GamepadAxis axis) const;

    // --- named actions ---
    bool ActionHeld(const std::string& action) const;
    bool ActionPressed(const std::string& action) const;
    bool ActionReleased(const std::string& action) const;
    // Some action went down this frame: the player is on the keys or a gamepad.
    bool AnyActionPressed() const;
    // Replaces an action's binding (creating the action if it is new).
    void SetBinding(const std::string& action, const ActionBinding& binding);
    const ActionBinding* FindBinding(const std::string& action) const;
    // Every action bound as `bindings` says; actions it does not name are dropped.
    void ApplyBindings(const InputBindings& bindings);
    // Back to the default bindings (InputBindings::Defaults); other actions are dropped.
    void ResetBindings();
    // The defaults with a bindings file read over them (input_bindings.h). Each problem is logged naming the
    // file and the place, and returned; a missing file is no problem (the defaults apply).
    std::vector<DataError> LoadBindingsFile(const std::string& path);
    std::vector<std::string> actionNames() const;
    // Drives an action from a script (a replay, the autopilot) as if a bound control were held.
    void PressAction(const std::string& action);
    void ReleaseAction(const std::string& action);

    // --- output ---
    // Gamepad rumble on every connected gamepad; nothing happens without one. Strength 0..1.
    void Vibrate(float seconds, float strength = 1.0f);
    // Text input for a focused input field. While it is on, keys still read as held but drive no action,
    // so typing a name does not ride the bike.
    void SetTextInputActive(bool active);
    bool textInputActive() const { return textInputActive_; }

    void SetBackend(InputBackend* backend) { backend_ = backend; }
    void AddListener(InputListener* listener);
    void RemoveListener(InputListener* listener);

    void EndFrame(Engine& engine) override;

  private:
    struct Edge {
        bool held = false;
        uint64_t pressedAt = 0;
        uint64_t releasedAt = 0;
    };
    struct Gamepad {
        std::string name;
        Edge buttons[static_cast<int>(GamepadButton::Count)];
        float axes[static_cast<int>(GamepadAxis::Count)] = {};
    };
    struct Action {
        ActionBinding binding;
        bool scripted = false;
        Edge state;
    };

    void Set(Edge& edge, bool held);
    bool Pressed(const Edge& e) const { return e.pressedAt == frame_; }
    bool Released(const Edge& e) const { return e.releasedAt == frame_; }
    void RefreshActions();
    bool BindingHeld(const Action& action) const;
    void PointerDown(int id, Vec2 position);
    void PointerMove(int id, Vec2 position);
    void PointerUp(int id, Vec2 position);
    template <class F>
    void Notify(F&& call);

    uint64_t frame_ = 1;
    Edge keys_[static_cast<int>(Key::Count)];
    Edge mouseButtons_[8];
    Vec2 mousePosition_;
    std::vector<Pointer> pointers_;
    std::map<int64_t, int> fingers_;  // platform finger id → pointer id
    std::map<int, Gamepad> gamepads_;
    std::map<std::string, Action> actions_;
    InputBackend* backend_ = nullptr;
    bool textInputActive_ = false;
    std::vector<InputListener*> listeners_;
};

}  // namespace qv
