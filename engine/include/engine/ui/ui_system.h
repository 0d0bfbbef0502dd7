// The interface system: draws every canvas over the world (lowest sortOrder first) and routes pointers,
// keys and typed text from the input layer to the widgets. A press goes to the topmost graphic under the
// pointer and from there to the nearest button (or input field) on its object or above; each pointer keeps
// the handler it pressed until it lifts, so several fingers hold several buttons at once.
//
// Menus also go by keyboard and gamepad (menu_navigation.h): a focus on one button of the top menu, moved
// by the menu actions, shown as a bright ring while keys or a gamepad are in use; the button under the
// mouse gets a soft ring.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input_listener.h"
#include "engine/math.h"
#include "engine/render/screen_overlay.h"
#include "engine/ui/rect.h"

namespace qv {

class Button;
class Canvas;
class Component;
class Graphic;
class Input;
class InputField;
class MenuNavigation;
class MenuNavigator;

class UiSystem : public EngineSystem, public ScreenOverlay, public InputListener {
  public:
    // Listens to `input` when given; without it, feed the On... calls directly.
    explicit UiSystem(Engine& engine, Input* input = nullptr);
    ~UiSystem() override;

    // The window's size in pixels; the painter's size updates it at every draw. Default 1920×1080.
    Vec2 windowSize() const { return windowSize_; }
    void SetWindowSize(Vec2 size);
    float canvasScale() const;

    // Canvases that draw, lowest sortOrder first (a canvas inside another draws as part of it).
    std::vector<Canvas*> Canvases() const;
    // True while an InputDispatcher exists and none is active and enabled.
    bool inputBlocked() const;
    // The handler (a Button or InputField) a press at this window point would reach, or nullptr.
    Component* HandlerAt(Vec2 windowPoint) const;
    InputField* focusedField() const;
    void Focus(InputField* field);

    // --- keyboard and gamepad ---
    // The button the submit action would press, on the top menu; nullptr while no menu is up.
    Button* focusedButton() const;
    // Moves the focus to `button`, if it is one of the top menu's; the next key goes on from there.
    void FocusButton(Button* button);
    // A key or gamepad button was used since the mouse or a finger last was: the focus ring shows.
    bool focusVisible() const;
    // A menu had this frame's keys (it is the top screen, or a key press in it just closed it): the game
    // leaves them alone, so Enter or a gamepad A that closes the pause menu does not also ride the bike.
    bool menuTakesKeys() const;
    // A click could press `button` now: active, interactable, on top at its place and input not blocked.
    bool CanPress(const Button* button) const;
    // A menu became active (MenuNavigation does this itself).
    void AddMenu(MenuNavigation& menu);

    // Graphics wholly under an opaque graphic drawn after them are not drawn (the screen under a popup's
    // panel). Off only to compare pictures.
    bool skipHidden = true;

    int overlayOrder() const override { return 100; }
    void DrawOverlay(Painter& painter) override;

    void Update(Engine& engine) override;

    void OnPointerDown(int pointerId, Vec2 position) override;
    void OnPointerUp(int pointerId, Vec2 position) override;
    void OnMouseMove(Vec2 position) override;
    void OnKeyDown(Key key, bool repeat) override;
    void OnTextInput(const std::string& utf8) override;
    void OnInputDestroyed() override { input_ = nullptr; }

  private:
    void DrawRing(Painter& painter, const Button& button, bool focus) const;
    void HideCovered(Painter& painter, float now);
    // Worked out from the tree alone, so kept until it changes: every frame asks, the menus' keys and the
    // focus ring many times over, and the answers mean walking every object of every scene.
    struct TreeFacts {
        uint64_t version = 0;
        bool known = false;
        std::vector<Canvas*> canvases;  // that draw, in tree order
        bool inputBlocked = false;
    };
    const TreeFacts& treeFacts() const;
    TreeFacts FreshTreeFacts() const;

    Engine& engine_;
    Input* input_ = nullptr;
    Vec2 windowSize_{1920.0f, 1080.0f};
    std::map<int, Ref<Component>> pressed_;  // pointer id → the handler it pressed
    Ref<Component> focused_;
    std::unique_ptr<MenuNavigator> navigator_;
    mutable TreeFacts facts_;
    struct Drawn {
        Graphic* graphic;
        const Canvas* canvas;
        UiBox box;  // window pixels
        float scale;
        float alpha;
        bool shown;
    };
    std::vector<Drawn> drawList_;  // this frame's, kept for its memory
    std::vector<UiBox> covers_;
#ifdef QV_INVARIANTS
    mutable uint64_t checkedFrame_ = ~uint64_t{0};
#endif
};

}  // namespace qv
