// Marks a screen or a popup as a menu the keyboard and gamepad can drive, and says where its focus starts
// and what "back" presses.
//
// The interface system keeps a focus on one button of the topmost screen with buttons a click could reach.
// When that screen (or a popup in it) carries a MenuNavigation, the arrows, D-pad and left stick move the
// focus, Tab cycles it, Enter, Space or gamepad A press it and Escape, Backspace or gamepad B press
// `backButton`. A screen without one (the ride HUD) leaves every key to the game. With several in one
// canvas, the one drawn last (a popup over its screen) takes the keys, over the buttons under it.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"

namespace qv {

class MenuNavigation : public Component {
  public:
    // The focus starts on the first of these a click could reach; with none, on the biggest such button.
    std::vector<Ref<Button>> defaultButtons;
    // Pressed by the cancel action ("ui_cancel"); empty: back does nothing on this menu.
    Ref<Button> backButton;
    // More actions that press backButton, such as the pause key closing the pause menu it opened.
    std::vector<std::string> backActions;

    template <class F>
    static void Reflect(F& f) {
        f.Field("defaultButtons", &MenuNavigation::defaultButtons);
        f.Field("backButton", &MenuNavigation::backButton);
        f.Field("backActions", &MenuNavigation::backActions);
    }

    // The button that had the focus when a popup covered this menu, given back when it closes.
    Ref<Button> lastFocus;

    void OnEnabled() override;
    // A menu shown again starts at its default.
    void OnDisabled() override { lastFocus.Reset(); }
};

}  // namespace qv
