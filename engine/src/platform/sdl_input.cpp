/*
 * Translates SDL's events into calls on the input layer and carries its rumble and text-input
 * requests back to SDL. Construction only registers the object as the backend; gamepads and text
 * input wait for OnVideoStarted. After that each event passes through OnSdlEvent, where the
 * translation helpers map SDL's codes to the engine's and unmapped gamepad codes are dropped. Open
 * gamepads are kept in a map by SDL's instance id, which is also the id the input layer knows them
 * by, so events, rumble and removal all refer to the same pad.
 */
#include "sdl_input.h"

#include <algorithm>
#include <mutex>

#include "engine/input/input.h"
#include "engine/log.h"
#include "platform/sdl_subsystems.h"

namespace qv {

namespace {

// Letters, digits and function keys are mapped by offset: SDLK_c is 2 past SDLK_a and lands 2 past
// Key::A. This holds only while Key lists A to Z, Num0 to Num9 and F1 to F12 in unbroken order.
// The keycode follows the keyboard layout, not the key's physical place.
Key TranslateKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        // The keypad's Enter counts as the main one; keypad digits have keycodes of their own and
        // end up as Unknown.
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::Unknown;
    }
}

// Returns false for a button without an engine counterpart and leaves `out` unset, so the caller
// must check the result before using it.
bool TranslateButton(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = GamepadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = GamepadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = GamepadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = GamepadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            out = GamepadButton::Guide;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            out = GamepadButton::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            out = GamepadButton::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = GamepadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = GamepadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = GamepadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = GamepadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = GamepadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = GamepadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

// Follows the same contract as TranslateButton: `out` is written only when the result is true.
bool TranslateAxis(Uint8 a, GamepadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            out = GamepadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            out = GamepadAxis::LeftY;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            out = GamepadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            out = GamepadAxis::RightY;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            out = GamepadAxis::LeftTrigger;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            out = GamepadAxis::RightTrigger;
            return true;
        default:
            return false;
    }
}

Vec2 Pixel(Sint32 x, Sint32 y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

// Makes no SDL call, since the video system may still be starting on another thread.
SdlInput::SdlInput(Input& input) : input_(input) {
    input_.SetBackend(this);
}

void SdlInput::OnVideoStarted() {
    // A second call does nothing, so the subsystem is started at most once and the destructor's
    // single quit balances it.
    if (started_) return;
    // Must be set before the SetTextInput call below, which ignores requests while this is false.
    started_ = true;
    {
        std::lock_guard<std::mutex> lock(SdlSubsystemsLock());
        controllerSubsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    // Failure costs only the gamepads; keyboard, mouse and touch carry on.
    if (!controllerSubsystem_) Log::Warning(std::string("Gamepads unavailable: ") + SDL_GetError());
    // SDL turns text input on with the video subsystem; the game wants it only while a field is focused.
    SetTextInput(input_.textInputActive());
}

SdlInput::~SdlInput() {
    // Detaching comes first, so the input layer no longer holds a pointer to an object that is
    // being taken down.
    input_.SetBackend(nullptr);
    // Handles are closed while their subsystem still runs.
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    controllers_.clear();
    // SDL counts subsystem starts, so quitting is right only if our own start succeeded.
    if (controllerSubsystem_) {
        std::lock_guard<std::mutex> lock(SdlSubsystemsLock());
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Finds a size to scale finger positions by: the event's own window, then the window under the
// mouse, then the last known size. A window that reports a zero side also falls back to the last
// known size, so touches do not collapse onto an edge.
SDL_Point SdlInput::WindowSize(Uint32 windowId) const {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) window = SDL_GetMouseFocus();
    if (!window) return lastWindowSize_;
    SDL_Point size{0, 0};
    SDL_GetWindowSize(window, &size.x, &size.y);
    return size.x > 0 && size.y > 0 ? size : lastWindowSize_;
}

void SdlInput::OnSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            // Held keys send repeated down events; the flag lets the input layer tell them from a
            // fresh press.
            input_.KeyDown(TranslateKey(e.key.keysym.sym), e.key.repeat != 0);
            break;
        case SDL_KEYUP:
            input_.KeyUp(TranslateKey(e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            input_.TextInput(e.text.text);
            break;
        // Touch screens also produce mouse events for the first finger; those are dropped so a finger is
        // one pointer, not two.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) input_.MouseMove(Pixel(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                input_.MouseButtonDown(e.button.button, Pixel(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                input_.MouseButtonUp(e.button.button, Pixel(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // And the other way round: fingers SDL makes up from the mouse are the mouse already.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            SDL_Point size = WindowSize(e.tfinger.windowID);
            // SDL gives finger positions as fractions of the window: x = 0.25 in a window 1920
            // wide becomes 480, the same units as the mouse positions.
            Vec2 at{e.tfinger.x * static_cast<float>(size.x), e.tfinger.y * static_cast<float>(size.y)};
            // Finger ids are only unique per touch device.
            int64_t finger = static_cast<int64_t>(static_cast<uint64_t>(e.tfinger.touchId) * 1000003u +
                                                  static_cast<uint64_t>(e.tfinger.fingerId));
            // The id depends only on the device and the finger, so down, move and up agree on it.
            // Finger 2 on device 1 gives 1000005, and on device 2 it gives 2000008. The sum is
            // done unsigned because it may wrap.
            if (e.type == SDL_FINGERDOWN)
                input_.FingerDown(finger, at);
            else if (e.type == SDL_FINGERMOTION)
                input_.FingerMove(finger, at);
            else
                input_.FingerUp(finger, at);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, while in the removed event below it is an instance
            // id; the two are not interchangeable.
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (TranslateButton(e.cbutton.button, b))
                input_.GamepadButtonChanged(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            GamepadAxis a;
            // The raw range is -32768 to 32767. The positive end divides to exactly 1, while
            // -32768 would come out just below -1, hence the lower clamp.
            if (TranslateAxis(e.caxis.axis, a))
                input_.GamepadAxisChanged(e.caxis.which, a, std::max(-1.0f, e.caxis.value / 32767.0f));
            break;
        }
        case SDL_WINDOWEVENT:
            // Remembered for WindowSize, which needs it when no window can be found.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                lastWindowSize_ = {e.window.data1, e.window.data2};
            // Once focus is gone, the release of a held key or button may go to another window, so
            // everything is let go now rather than staying pressed.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.ReleaseAll();
            break;
        default:
            break;
    }
}

void SdlInput::OpenController(int deviceIndex) {
    // Joysticks for which SDL has no controller mapping are ignored.
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("Gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    // The device index can shift as pads come and go; the instance id stays the same for as long
    // as the pad is connected, so it serves as the key.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts opens of the same pad, so closing the extra handle gives back only this open and
    // the stored one keeps working.
    if (controllers_.count(id)) {
        // Already open (plugged in before start and reported again): keep one handle.
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_[id] = controller;
    // SDL may have no name for a pad, so both uses below fall back to a plain word.
    const char* name = SDL_GameControllerName(controller);
    input_.GamepadAdded(id, name ? name : "gamepad");
    Log::Info(std::string("Gamepad connected: ") + (name ? name : "gamepad"));
}

// An id that was never opened is ignored. The entry is erased before the input layer is told, so a
// rumble request made in response finds no pad instead of a closed handle.
void SdlInput::CloseController(SDL_JoystickID id) {
    auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    input_.GamepadRemoved(id);
}

// `gamepadId` is the instance id passed to GamepadAdded; a request for a pad that has since been
// unplugged does nothing.
void SdlInput::Rumble(int gamepadId, float low, float high, int milliseconds) {
    auto it = controllers_.find(gamepadId);
    if (it == controllers_.end()) return;
    // Strength from 0 to 1 is scaled to SDL's 16-bit range and truncated: 0.5 becomes 32767.
    auto motor = [](float v) { return static_cast<Uint16>(Clamp01(v) * 65535.0f); };
    // Pads without motors refuse quietly; vibration is a nicety, not worth a log line per crash.
    SDL_GameControllerRumble(it->second, motor(low), motor(high),
                             static_cast<Uint32>(std::max(0, milliseconds)));
}

void SdlInput::SetTextInput(bool active) {
    // Before the video system runs, the state is taken from the input layer when it starts.
    if (!started_) return;
    // SDL sends SDL_TEXTINPUT events only while text input is on; key events arrive either way.
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace qv
