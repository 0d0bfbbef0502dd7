#include "menu_navigator.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/menu_navigation.h"
#include "engine/ui/ui_system.h"
#include "ui_tree.h"

namespace qv {

namespace {

bool Under(const Object& object, const Object& ancestor) {
    for (const Object* o = &object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

template <class C>
auto FindIn(C& buttons, const Button* button) -> decltype(&buttons[0]) {
    for (auto& c : buttons)
        if (c.button == button) return &c;
    return nullptr;
}

Vec2 CenterOf(const Button& button) {
    return Rect::FrameOf(button.object()).box().center();
}

constexpr const char* DIRECTIONS[4] = {Input::ACTION_UI_UP, Input::ACTION_UI_DOWN, Input::ACTION_UI_LEFT,
                                       Input::ACTION_UI_RIGHT};
constexpr Vec2 DIRECTION_VECTORS[4] = {{0.0f, -1.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}};

}  // namespace

void MenuNavigator::AddMenu(MenuNavigation& menu) {
    for (auto& m : menus_)
        if (m.Get() == &menu) return;
    menus_.push_back(menu.refAs<MenuNavigation>());
}

bool MenuNavigator::HasMenus() {
    std::erase_if(menus_, [](const Ref<MenuNavigation>& m) { return !m || !m->isActiveAndEnabled(); });
    return !menus_.empty();
}

// --- where the focus may be ------------------------------------------------------------------------------

bool MenuNavigator::Reachable(const Button& button, const UiBox& box,
                              const std::vector<Canvas*>& canvases) const {
    if (box.w <= 0.0f || box.h <= 0.0f) return false;
    // The centre, then the middle of each quarter: a button partly under something is still pressable where
    // it shows.
    static constexpr Vec2 SAMPLES[5] = {
        {0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (Vec2 s : SAMPLES)
        if (HandlerAt(canvases, {box.x + box.w * s.x, box.y + box.h * s.y}) == &button) return true;
    return false;
}

bool MenuNavigator::CanPress(const Button& button, const std::vector<Canvas*>& canvases) const {
    if (button.isDestroyed() || !button.isActiveAndEnabled() || !button.IsInteractable() ||
        ui_.inputBlocked())
        return false;
    return Reachable(button, Rect::FrameOf(button.object()).box(), canvases);
}

MenuNavigator::Scope MenuNavigator::FindScope() const {
    Scope scope;
    const std::vector<Canvas*> canvases = ui_.Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Candidate> buttons;
        std::vector<MenuNavigation*> menus;  // in drawing order
        int order = 0;
        auto visit = [&](Object& o, const RectFrame& frame, const GroupState&) {
            for (auto& c : o.components()) {
                if (!c->enabled() || c->isDestroyed()) continue;
                if (auto* b = dynamic_cast<Button*>(c.get()); b && b->IsInteractable())
                    buttons.push_back({b, frame.box(), order});
                else if (auto* m = dynamic_cast<MenuNavigation*>(c.get()))
                    menus.push_back(m);
            }
            ++order;
        };
        WalkObjects((*it)->object(), (*it)->frame(), {}, true, visit);
        std::erase_if(buttons, [&](const Candidate& c) { return !Reachable(*c.button, c.box, canvases); });
        if (buttons.empty()) continue;

        // The top screen with something to press decides: without a menu of its own it leaves the keys alone.
        // A popup drawn over its screen takes them first, unless nothing of it can be pressed.
        auto hasButtons = [&](MenuNavigation* m) {
            return std::any_of(buttons.begin(), buttons.end(),
                               [&](const Candidate& c) { return Under(c.button->object(), m->object()); });
        };
        auto menu = std::find_if(menus.rbegin(), menus.rend(), hasButtons);
        if (menu == menus.rend()) {
            if (!menus.empty()) scope.menu = menus.back();
            break;
        }
        scope.menu = *menu;
        for (const Candidate& c : buttons)
            if (Under(c.button->object(), scope.menu->object())) scope.buttons.push_back(c);
        break;
    }
    scope.blocked = ui_.inputBlocked();
    return scope;
}

// --- the frame -------------------------------------------------------------------------------------------

const MenuNavigator::Scope& MenuNavigator::CurrentScope(const Input& input) {
    if (!HasMenus()) {
        scopeKnown_ = false;
        scope_ = {};
        return scope_;
    }
    const uint64_t frame = engine_.frameCount();
    const bool busy = input.AnyActionPressed() || mouseMoved_ || heldDirection_ >= 0 || keyPress_.button;
    if (!scopeKnown_ || busy || scopeTree_ != engine_.treeVersion() ||
        frame - scopeFrame_ >= REFRESH_FRAMES) {
        scope_ = FindScope();
        scopeKnown_ = true;
        scopeTree_ = engine_.treeVersion();
        scopeFrame_ = frame;
    }
    return scope_;
}

void MenuNavigator::Update(Input& input) {
    menuTookKeys_ = false;
    // Shown on the screen until now, or only from this key on.
    const bool wasVisible = visible_;
    // Any key or pad button, a ride's too: the game over after a crash opens with its focus showing.
    if (input.AnyActionPressed()) visible_ = true;
    // Nothing to drive (a ride, a loading screen between menus): nothing held, and a menu that opens later
    // starts at its default, not where the mouse once went.
    const Scope& scope = CurrentScope(input);
    if (!scope.menu) {
        DropKeyPress();
        lastMenu_.Reset();
        mouseMoved_ = false;
        return;
    }
    menuTookKeys_ = true;
    if (scope.blocked || scope.buttons.empty()) {
        // The victory screen holds input while its stars land: a key held through it presses nothing.
        DropKeyPress();
        return;
    }
    KeepFocus(scope);
    FollowMouse(scope);
    // A press that changed the screen leaves the rest of the keys for the next frame's screen.
    if (PressAndClick(input, scope)) return;
    Move(input, scope, wasVisible);
}

void MenuNavigator::KeepFocus(const Scope& scope) {
    if (scope.menu != lastMenu_.Get()) {
        // A popup over a menu: the menu remembers its focus, to get it back when the popup closes.
        if (MenuNavigation* left = lastMenu_.Get(); left && left->isActiveAndEnabled())
            left->lastFocus = focus_;
        Button* remembered = scope.menu->lastFocus.Get();
        focus_ = FindIn(scope.buttons, remembered) ? remembered->refAs<Button>() : Ref<Button>();
        lastMenu_ = scope.menu->refAs<MenuNavigation>();
    }
    if (!FindIn(scope.buttons, focus_.Get())) {
        Button* start = Default(scope);
        focus_ = start ? start->refAs<Button>() : Ref<Button>();
    }
}

Button* MenuNavigator::Default(const Scope& scope) const {
    for (const Ref<Button>& wanted : scope.menu->defaultButtons)
        if (FindIn(scope.buttons, wanted.Get())) return wanted.Get();
    // The biggest button is the one the screen is about (PLAY, NEXT); the first drawn breaks a tie.
    const Candidate* biggest = nullptr;
    for (const Candidate& c : scope.buttons)
        if (!biggest || c.box.w * c.box.h > biggest->box.w * biggest->box.h) biggest = &c;
    return biggest ? biggest->button : nullptr;
}

void MenuNavigator::SetFocus(Button* button) {
    focus_ = button ? button->refAs<Button>() : Ref<Button>();
}

void MenuNavigator::MouseMoved(Vec2 windowPoint) {
    if (mouseKnown_ && windowPoint == mouse_) return;
    mouseKnown_ = true;
    mouseMoved_ = true;
    mouse_ = windowPoint;
    visible_ = false;
}

void MenuNavigator::FollowMouse(const Scope& scope) {
    if (!mouseMoved_) return;
    mouseMoved_ = false;
    // The keys go on from the button under the mouse.
    auto* hovered = dynamic_cast<Button*>(HandlerAt(ui_.Canvases(), mouse_ / ui_.canvasScale()));
    if (FindIn(scope.buttons, hovered)) focus_ = hovered->refAs<Button>();
}

// --- pressing --------------------------------------------------------------------------------------------

bool MenuNavigator::PressAndClick(Input& input, const Scope& scope) {
    // Alt+Enter is the window's fullscreen key, not a press.
    const bool alt = input.KeyHeld(Key::LeftAlt) || input.KeyHeld(Key::RightAlt);
    if (input.ActionPressed(Input::ACTION_UI_SUBMIT) && !alt) {
        if (Button* f = focus_.Get()) Press(*f, Input::ACTION_UI_SUBMIT);
    }
    std::vector<std::string> back = {Input::ACTION_UI_CANCEL};
    back.insert(back.end(), scope.menu->backActions.begin(), scope.menu->backActions.end());
    for (const std::string& action : back) {
        if (!input.ActionPressed(action)) continue;
        if (Button* b = scope.menu->backButton.Get(); b && FindIn(scope.buttons, b)) Press(*b, action);
    }

    // Released in the same frame as pressed (a quick tap) still clicks: presses are handled first.
    if (!keyPress_.button) return false;
    if (input.ActionReleased(keyPress_.action)) {
        Button* b = keyPress_.button.Get();
        keyPress_ = {};
        const bool over = CanPress(*b, ui_.Canvases());
        b->OnPointerUp(POINTER_ID, CenterOf(*b), over);
        return true;
    }
    if (!input.ActionHeld(keyPress_.action)) DropKeyPress();
    return false;
}

void MenuNavigator::Press(Button& button, const std::string& action) {
    // One key holds one button at a time, as one finger would.
    if (keyPress_.button) return;
    keyPress_ = {button.refAs<Button>(), action};
    button.OnPointerDown(POINTER_ID, CenterOf(button));
}

void MenuNavigator::DropKeyPress() {
    Button* b = keyPress_.button.Get();
    keyPress_ = {};
    // Let go without a click, as a finger slid off the button.
    if (b) b->OnPointerUp(POINTER_ID, CenterOf(*b), false);
}

// --- moving ----------------------------------------------------------------------------------------------

void MenuNavigator::Move(Input& input, const Scope& scope, bool wasVisible) {
    const double now = engine_.time().unscaledTime;
    int direction = -1;
    for (int i = 0; i < 4; ++i)
        if (input.ActionPressed(DIRECTIONS[i])) {
            direction = heldDirection_ = i;
            repeatAt_ = now + REPEAT_DELAY;
        }
    if (direction < 0 && heldDirection_ >= 0) {
        if (!input.ActionHeld(DIRECTIONS[heldDirection_])) {
            heldDirection_ = -1;
        } else if (now >= repeatAt_) {
            direction = heldDirection_;
            repeatAt_ = now + REPEAT_INTERVAL;
        }
    }
    int cycle = 0;
    if (input.ActionPressed(Input::ACTION_UI_NEXT))
        cycle = input.KeyHeld(Key::LeftShift) || input.KeyHeld(Key::RightShift) ? -1 : 1;
    if (input.ActionPressed(Input::ACTION_UI_PREVIOUS)) cycle = -1;
    // The first key after the mouse or a tap only shows where the focus is.
    if ((direction < 0 && cycle == 0) || !wasVisible) return;
    if (direction >= 0) Step(scope, DIRECTION_VECTORS[direction]);
    if (cycle != 0) Cycle(scope, cycle);
}

void MenuNavigator::Step(const Scope& scope, Vec2 dir) {
    const Candidate* from = FindIn(scope.buttons, focus_.Get());
    if (!from) return;
    const Vec2 at = from->box.center();
    const bool horizontal = dir.x != 0.0f;
    const Candidate* best = nullptr;
    bool bestInLine = false;
    float bestScore = 0.0f;
    for (const Candidate& c : scope.buttons) {
        if (&c == from) continue;
        const Vec2 d = c.box.center() - at;
        const float along = d.x * dir.x + d.y * dir.y;
        // That way: its centre lies past the focus's far edge, so a tall button beside a short one is not
        // "up" from it; and unless it lies wholly past that edge, not more sideways than ahead, so Right on
        // the last of a row does not drop to a wide button far below.
        const float farEdge = horizontal ? from->box.w * 0.5f : from->box.h * 0.5f;
        const float across = std::fabs(horizontal ? d.y : d.x);
        const float nearEdge = horizontal ? c.box.w * 0.5f : c.box.h * 0.5f;
        const bool wholly = along - nearEdge >= farEdge - 1.0f;
        if (along < farEdge || (!wholly && along < 0.5f * across)) continue;
        // In line: the two overlap across the move (a row going left or right, a column going up or down);
        // such a button wins over one off to the side, however near.
        const bool inLine = horizontal
                                ? c.box.y < from->box.y + from->box.h && from->box.y < c.box.y + c.box.h
                                : c.box.x < from->box.x + from->box.w && from->box.x < c.box.x + c.box.w;
        // The gap between their facing edges, and sideways distance counted double.
        const float halfSizes = horizontal ? (from->box.w + c.box.w) * 0.5f : (from->box.h + c.box.h) * 0.5f;
        const float score = std::max(0.0f, along - halfSizes) + 2.0f * across;
        if (!best || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            best = &c;
            bestInLine = inLine;
            bestScore = score;
        }
    }
    if (best) focus_ = best->button->refAs<Button>();
}

void MenuNavigator::Cycle(const Scope& scope, int step) {
    const int n = static_cast<int>(scope.buttons.size());
    int index = 0;
    for (int i = 0; i < n; ++i)
        if (scope.buttons[i].button == focus_.Get()) index = i;
    focus_ = scope.buttons[((index + step) % n + n) % n].button->refAs<Button>();
}

// --- drawing ---------------------------------------------------------------------------------------------

MenuNavigator::Ring MenuNavigator::CurrentRing(const std::vector<Canvas*>& canvases) const {
    if (visible_) {
        Button* f = focus_.Get();
        if (f && lastMenu_ && CanPress(*f, canvases)) return {f, true};
        return {};
    }
    if (!mouseKnown_) return {};
    auto* hovered = dynamic_cast<Button*>(HandlerAt(canvases, mouse_ / ui_.canvasScale()));
    if (hovered && hovered->IsInteractable() && !ui_.inputBlocked()) return {hovered, false};
    return {};
}

}  // namespace qv
