// Inside the interface system: the keyboard and gamepad focus of the menus (see menu_navigation.h).
//
// Each frame, once input is in, it finds the scope: the topmost canvas with a button a click could reach,
// and in it the MenuNavigation drawn last. Only that menu's reachable buttons can hold the focus; a key
// press on one is a real press (pointer id POINTER_ID, the pressed tint, onPress) and its release a real
// click, through the same Button code a mouse goes through.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/rect.h"

namespace qv {

class Button;
class Canvas;
class Engine;
class Input;
class MenuNavigation;
class UiSystem;

class MenuNavigator {
  public:
    static constexpr int POINTER_ID = -1;  // key presses, apart from the mouse (0) and the fingers (1...)
    // A held direction moves again after this long, then at this interval (real seconds: menus run paused).
    static constexpr double REPEAT_DELAY = 0.4;
    static constexpr double REPEAT_INTERVAL = 0.12;

    MenuNavigator(Engine& engine, UiSystem& ui) : engine_(engine), ui_(ui) {}

    void AddMenu(MenuNavigation& menu);
    void Update(Input& input);
    // Pointer use hides the focus: the mouse (hover) and taps take over until the next key.
    void MouseMoved(Vec2 windowPoint);
    void PointerPressed() {
        visible_ = false;
        scopeKnown_ = false;
    }

    Button* focused() const { return focus_.Get(); }
    // Kept only if `button` is on the top menu (checked at the next Update).
    void SetFocus(Button* button);
    bool focusVisible() const { return visible_; }
    bool menuTookKeys() const { return menuTookKeys_; }

    // A click could press `button`: active, interactable, on top at its place (`canvases` as they draw),
    // and input not blocked.
    bool CanPress(const Button& button, const std::vector<Canvas*>& canvases) const;

    // The button to ring now: the focus while keys are in use, else the button under the mouse.
    struct Ring {
        Button* button = nullptr;
        bool focus = false;
    };
    Ring CurrentRing(const std::vector<Canvas*>& canvases) const;

  private:
    struct Candidate {
        Button* button = nullptr;
        UiBox box;  // canvas units
        int order = 0;
    };
    struct Scope {
        MenuNavigation* menu = nullptr;
        std::vector<Candidate> buttons;  // in drawing order
        bool blocked = false;
    };
    struct KeyPress {
        Ref<Button> button;
        std::string action;
    };

    bool HasMenus();
    Scope FindScope() const;
    // The scope worked out afresh on a frame with menu input (a key, the mouse, a press), after a change of
    // the tree and every REFRESH_FRAMES frames, and kept in between: finding it tries every button's
    // place against every graphic, and an idle screen would do that every frame for the same answer.
    const Scope& CurrentScope(const Input& input);
    static constexpr uint64_t REFRESH_FRAMES = 8;
    bool Reachable(const Button& button, const UiBox& box, const std::vector<Canvas*>& canvases) const;
    void KeepFocus(const Scope& scope);
    Button* Default(const Scope& scope) const;
    void FollowMouse(const Scope& scope);
    bool PressAndClick(Input& input, const Scope& scope);
    void Press(Button& button, const std::string& action);
    void DropKeyPress();
    void Move(Input& input, const Scope& scope, bool wasVisible);
    void Step(const Scope& scope, Vec2 direction);
    void Cycle(const Scope& scope, int step);

    Engine& engine_;
    UiSystem& ui_;
    std::vector<Ref<MenuNavigation>> menus_;
    Ref<Button> focus_;
    Ref<MenuNavigation> lastMenu_;
    KeyPress keyPress_;
    bool visible_ = false;
    bool menuTookKeys_ = false;
    int heldDirection_ = -1;
    double repeatAt_ = 0.0;
    bool mouseKnown_ = false;
    bool mouseMoved_ = false;
    Vec2 mouse_;  // window pixels
    Scope scope_;
    bool scopeKnown_ = false;
    uint64_t scopeTree_ = 0, scopeFrame_ = 0;
};

}  // namespace qv
