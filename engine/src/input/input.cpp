/*
 * Keeps what is held on keyboard, mouse, touch screen and gamepads, and derives named actions from
 * it through the bindings. Device events come in through the public methods, which update an Edge
 * or a pointer, recompute the actions where keys or pads changed, and tell the listeners. An Edge
 * holds its state plus the frame numbers of its last press and release. EndFrame moves that number
 * on, so it separates the edges of one frame from those of the next.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/log.h"

namespace qv {

namespace {

int Index(Key key) {
    return static_cast<int>(key);
}

// Refuses 0 as well as values outside the enum, so slot 0 of keys_ is never set.
bool ValidKey(Key key) {
    return Index(key) > 0 && Index(key) < static_cast<int>(Key::Count);
}

bool ValidMouseButton(int button) {
    return button >= 0 && button < 8;
}

// Triggers run from 0 to 1 and have no dead zone here; the other axes run from -1 to 1.
bool IsStick(GamepadAxis axis) {
    return axis != GamepadAxis::LeftTrigger && axis != GamepadAxis::RightTrigger;
}

}  // namespace

Input::Input() {
    ResetBindings();
}

Input::~Input() {
    // A copy, because a listener may remove itself from listeners_ while it handles the call.
    auto listeners = listeners_;
    for (auto* l : listeners) l->OnInputDestroyed();
}

void Input::ResetBindings() {
    ApplyBindings(InputBindings::Defaults());
}

void Input::ApplyBindings(const InputBindings& bindings) {
    // Drops edges and scripted presses along with the old bindings; RefreshActions then works out
    // afresh what is held.
    actions_.clear();
    for (auto& [name, binding] : bindings.actions) actions_[name].binding = binding;
    RefreshActions();
}

std::vector<DataError> Input::LoadBindingsFile(const std::string& path) {
    std::vector<DataError> problems;
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // missing, and the defaults apply.
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) {
        Log::Info("Input: no " + path + "; the default bindings apply");
        ResetBindings();
        return problems;
    }
    ApplyBindings(InputBindings::LoadFile(path, problems));
    for (const DataError& problem : problems) Log::Error("Input: " + problem.ToString());
    return problems;
}

void Input::SetBinding(const std::string& action, const ActionBinding& binding) {
    // Adds the action if it is new. For a known one the edge and a scripted press survive, unlike
    // in ApplyBindings.
    actions_[action].binding = binding;
    RefreshActions();
}

const ActionBinding* Input::FindBinding(const std::string& action) const {
    auto it = actions_.find(action);
    // Points into actions_, so it must not be kept across ApplyBindings, which clears the map.
    return it == actions_.end() ? nullptr : &it->second.binding;
}

std::vector<std::string> Input::actionNames() const {
    std::vector<std::string> names;
    for (auto& [name, a] : actions_) names.push_back(name);
    return names;
}

void Input::Set(Edge& edge, bool held) {
    // An unchanged state keeps its old frame numbers, so repeated events and refreshes make no new
    // press. A press and a release within frame 7 leave both numbers at 7.
    if (edge.held == held) return;
    edge.held = held;
    (held ? edge.pressedAt : edge.releasedAt) = frame_;
}

template <class F>
void Input::Notify(F&& call) {
    // A listener may add or remove listeners while it handles the event.
    auto listeners = listeners_;
    // The search in the live list skips a listener that an earlier one removed during this event,
    // as it may already be gone. One added meanwhile is first called at the next event.
    for (auto* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) call(*l);
}

// --- keyboard and mouse ----------------------------------------------------------------------------------

void Input::KeyDown(Key key, bool repeat) {
    if (!ValidKey(key)) return;
    // A repeat counts as a press if the key is not marked held, as happens when ReleaseAll ran
    // while the key was down.
    if (!repeat || !keys_[Index(key)].held) Set(keys_[Index(key)], true);
    RefreshActions();
    // Told after the refresh, so a listener that asks about actions sees the new state.
    Notify([&](InputListener& l) { l.OnKeyDown(key, repeat); });
}

void Input::KeyUp(Key key) {
    if (!ValidKey(key)) return;
    Set(keys_[Index(key)], false);
    RefreshActions();
}

bool Input::KeyHeld(Key key) const {
    return ValidKey(key) && keys_[Index(key)].held;
}
bool Input::KeyPressed(Key key) const {
    return ValidKey(key) && Pressed(keys_[Index(key)]);
}
bool Input::KeyReleased(Key key) const {
    return ValidKey(key) && Released(keys_[Index(key)]);
}

void Input::MouseMove(Vec2 position) {
    mousePosition_ = position;
    Notify([&](InputListener& l) { l.OnMouseMove(position); });
    // The mouse acts as a pointer only while its left button is down; plain hovering ends at
    // OnMouseMove.
    if (mouseButtons_[MOUSE_LEFT].held) PointerMove(MOUSE_POINTER, position);
}

void Input::MouseButtonDown(int button, Vec2 position) {
    if (!ValidMouseButton(button)) return;
    mousePosition_ = position;
    // Read before Set changes it: a second down without an up must not add a second entry to
    // pointers_.
    bool was = mouseButtons_[button].held;
    Set(mouseButtons_[button], true);
    if (button == MOUSE_LEFT && !was) PointerDown(MOUSE_POINTER, position);
}

void Input::MouseButtonUp(int button, Vec2 position) {
    if (!ValidMouseButton(button)) return;
    mousePosition_ = position;
    // An up after ReleaseAll has already let go of the button finds it not held and sends no
    // second pointer up.
    bool was = mouseButtons_[button].held;
    Set(mouseButtons_[button], false);
    if (button == MOUSE_LEFT && was) PointerUp(MOUSE_POINTER, position);
}

bool Input::MouseButtonHeld(int button) const {
    return ValidMouseButton(button) && mouseButtons_[button].held;
}
bool Input::MouseButtonPressed(int button) const {
    return ValidMouseButton(button) && Pressed(mouseButtons_[button]);
}
bool Input::MouseButtonReleased(int button) const {
    return ValidMouseButton(button) && Released(mouseButtons_[button]);
}

// --- pointers --------------------------------------------------------------------------------------------

void Input::FingerDown(int64_t finger, Vec2 position) {
    // A second down for a finger already known is taken as a move, so it keeps its id.
    if (fingers_.count(finger)) return FingerMove(finger, position);
    // The lowest free id, so ids stay small and a lifted finger's id is reused by the next one.
    int id = 1;
    // With ids 1 and 3 in use, the next finger gets 2.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](auto& entry) { return entry.second == id; }))
        ++id;
    fingers_[finger] = id;
    PointerDown(id, position);
}

void Input::FingerMove(int64_t finger, Vec2 position) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) PointerMove(it->second, position);
}

void Input::FingerUp(int64_t finger, Vec2 position) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    int id = it->second;
    // Erased before listeners hear of it, so touchCount() no longer includes this finger during
    // OnPointerUp.
    fingers_.erase(it);
    PointerUp(id, position);
}

void Input::PointerDown(int id, Vec2 position) {
    // Both positions start at the press. PointerMove changes one of them, so the other keeps the
    // place where the pointer went down.
    pointers_.push_back({id, position, position});
    Notify([&](InputListener& l) { l.OnPointerDown(id, position); });
}

void Input::PointerMove(int id, Vec2 position) {
    for (auto& p : pointers_)
        if (p.id == id) p.position = position;
    Notify([&](InputListener& l) { l.OnPointerMove(id, position); });
}

void Input::PointerUp(int id, Vec2 position) {
    // Gone before the call: in OnPointerUp, FindPointer returns null for this id and the position
    // comes as an argument.
    std::erase_if(pointers_, [id](const Pointer& p) { return p.id == id; });
    Notify([&](InputListener& l) { l.OnPointerUp(id, position); });
}

// The result points into pointers_, so use it before the next pointer goes down or up.
const Input::Pointer* Input::FindPointer(int pointerId) const {
    for (auto& p : pointers_)
        if (p.id == pointerId) return &p;
    return nullptr;
}

int Input::touchCount() const {
    return static_cast<int>(fingers_.size());
}

void Input::TextInput(const std::string& utf8) {
    if (utf8.empty()) return;
    Notify([&](InputListener& l) { l.OnTextInput(utf8); });
}

// Lets go of keys, mouse buttons and fingers. Gamepad state and scripted actions stay as they are.
void Input::ReleaseAll() {
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) Set(keys_[k], false);
    // Must come before the loop below: with the button already cleared, MouseButtonUp would send
    // no pointer up and the entry would stay in pointers_.
    if (mouseButtons_[MOUSE_LEFT].held) MouseButtonUp(MOUSE_LEFT, mousePosition_);
    for (auto& b : mouseButtons_) Set(b, false);
    while (!fingers_.empty()) {
        auto it = fingers_.begin();
        // Copied out, because FingerUp removes the pointer it came from. FingerUp also erases the
        // finger, which ends the loop.
        Vec2 at;
        if (auto* p = FindPointer(it->second)) at = p->position;
        FingerUp(it->first, at);
    }
    RefreshActions();
}

// --- gamepads --------------------------------------------------------------------------------------------

void Input::GamepadAdded(int gamepadId, const std::string& name) {
    // Makes the entry that button and axis events need; events for an id not added here are
    // ignored.
    gamepads_[gamepadId].name = name;
}

void Input::GamepadRemoved(int gamepadId) {
    gamepads_.erase(gamepadId);
    // An action held by this pad alone is released now.
    RefreshActions();
}

void Input::GamepadButtonChanged(int gamepadId, GamepadButton button, bool down) {
    auto it = gamepads_.find(gamepadId);
    int b = static_cast<int>(button);
    if (it == gamepads_.end() || b < 0 || b >= static_cast<int>(GamepadButton::Count)) return;
    Set(it->second.buttons[b], down);
    RefreshActions();
}

void Input::GamepadAxisChanged(int gamepadId, GamepadAxis axis, float value) {
    auto it = gamepads_.find(gamepadId);
    int a = static_cast<int>(axis);
    if (it == gamepads_.end() || a < 0 || a >= static_cast<int>(GamepadAxis::Count)) return;
    // Stored without the dead zone, which GamepadAxisValue applies on reading, so a changed
    // deadZone also affects values already stored.
    it->second.axes[a] = IsStick(axis) ? Clamp(value, -1.0f, 1.0f) : Clamp01(value);
    RefreshActions();
}

std::vector<int> Input::gamepads() const {
    std::vector<int> ids;
    for (auto& [id, pad] : gamepads_) ids.push_back(id);
    return ids;
}

// A negative gamepadId asks about any pad.
bool Input::GamepadButtonHeld(int gamepadId, GamepadButton button) const {
    int b = static_cast<int>(button);
    if (b < 0 || b >= static_cast<int>(GamepadButton::Count)) return false;
    for (auto& [id, pad] : gamepads_)
        if ((gamepadId < 0 || id == gamepadId) && pad.buttons[b].held) return true;
    return false;
}

// With a negative gamepadId the pad pushed furthest wins, and the sign is kept.
float Input::GamepadAxisValue(int gamepadId, GamepadAxis axis) const {
    int a = static_cast<int>(axis);
    if (a < 0 || a >= static_cast<int>(GamepadAxis::Count)) return 0.0f;
    float best = 0.0f;
    for (auto& [id, pad] : gamepads_) {
        if (gamepadId >= 0 && id != gamepadId) continue;
        float v = pad.axes[a];
        if (IsStick(axis)) {
            float mag = std::fabs(v);
            // The upper limit keeps the divisor below at 0.05 or more.
            float dz = Clamp(deadZone, 0.0f, 0.95f);
            // Stretches the rest of the travel so that values start from 0 at the edge of the dead
            // zone. With 0.2, an input of 0.6 gives 0.4 / 0.8 = 0.5, and -0.6 gives -0.5.
            v = mag <= dz ? 0.0f : std::copysign((mag - dz) / (1.0f - dz), v);
        }
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

// --- actions ---------------------------------------------------------------------------------------------

bool Input::BindingHeld(const Action& action) const {
    if (action.scripted) return true;
    const ActionBinding& b = action.binding;
    // Typed letters must not drive actions; gamepads still do.
    if (!textInputActive_)
        for (Key k : b.keys)
            if (KeyHeld(k)) return true;
    for (GamepadButton gb : b.buttons)
        if (GamepadButtonHeld(-1, gb)) return true;
    for (const AxisBinding& ab : b.axes) {
        // Asks each pad by itself: the strongest value over them all could be one pad's -0.9,
        // hiding another's 0.6 in the wanted direction.
        for (int id : gamepads()) {
            float v = GamepadAxisValue(id, ab.axis) * (ab.direction < 0 ? -1.0f : 1.0f);
            // For direction -1 and threshold 0.5, a stick at -0.7 gives 0.7 and counts. The test
            // against 0 keeps a centred stick from counting when the threshold is 0.
            if (v > 0.0f && v >= ab.threshold) return true;
        }
    }
    return false;
}

void Input::RefreshActions() {
    // Going through Set gives an action one edge however many inputs it has: a second bound key
    // pressed while the first is held is no new press.
    for (auto& [name, a] : actions_) Set(a.state, BindingHeld(a));
}

bool Input::ActionHeld(const std::string& action) const {
    auto it = actions_.find(action);
    return it != actions_.end() && it->second.state.held;
}

bool Input::ActionPressed(const std::string& action) const {
    auto it = actions_.find(action);
    return it != actions_.end() && Pressed(it->second.state);
}

bool Input::ActionReleased(const std::string& action) const {
    auto it = actions_.find(action);
    return it != actions_.end() && Released(it->second.state);
}

bool Input::AnyActionPressed() const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [this](auto& entry) { return Pressed(entry.second.state); });
}

void Input::PressAction(const std::string& action) {
    // Stays held until ReleaseAction or new bindings, and creates the action if there is none by
    // that name.
    actions_[action].scripted = true;
    RefreshActions();
}

void Input::ReleaseAction(const std::string& action) {
    auto it = actions_.find(action);
    if (it == actions_.end()) return;
    it->second.scripted = false;
    // The action remains held if a bound key, button or axis still holds it.
    RefreshActions();
}

// --- output ----------------------------------------------------------------------------------------------

void Input::Vibrate(float seconds, float strength) {
    // Written as a negation so that NaN is refused too.
    if (!backend_ || gamepads_.empty() || !(seconds > 0.0f)) return;
    float s = Clamp01(strength);
    // At most 10 seconds: 0.25 gives 250 ms, 60 gives 10000 ms.
    int ms = static_cast<int>(std::lround(std::min(seconds, 10.0f) * 1000.0f));
    for (auto& [id, pad] : gamepads_) backend_->Rumble(id, s, s, ms);
}

void Input::SetTextInputActive(bool active) {
    if (active == textInputActive_) return;
    textInputActive_ = active;
    if (backend_) backend_->SetTextInput(active);
    // Opening text input releases actions held by keys alone; closing it presses them again if the
    // keys are still down.
    RefreshActions();
}

void Input::AddListener(InputListener* listener) {
    // No null and no duplicates, so a listener hears each event once.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void Input::RemoveListener(InputListener* listener) {
    std::erase(listeners_, listener);
}

void Input::EndFrame(Engine&) {
    // Edges set from here on carry the new number.
    ++frame_;
}

}  // namespace qv
