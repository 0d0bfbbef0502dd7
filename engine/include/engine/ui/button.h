// A button: press when a pointer goes down on it, release when the last pointer on it lifts (wherever it
// is), click when a pointer lifts over it again. Several buttons can be held at once by several fingers (gas
// and lean together). A non-interactable button still catches the pointer — what lies below gets nothing —
// but ignores it. Its look follows its state through the tint of its target graphic.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_event.h"

namespace qv {

class Button : public Component, public PointerHandler {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the graphic on the button's own object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    UiEvent onClick;
    UiEvent onPress;
    UiEvent onRelease;

    template <class F>
    static void Reflect(F& f) {
        f.Field("interactable", &Button::interactable);
        f.Field("targetGraphic", &Button::targetGraphic);
        f.Field("normalColor", &Button::normalColor);
        f.Field("pressedColor", &Button::pressedColor);
        f.Field("disabledColor", &Button::disabledColor);
        f.Field("onClick", &Button::onClick);
        f.Field("onPress", &Button::onPress);
        f.Field("onRelease", &Button::onRelease);
        f.Action("Click", &Button::Click);
    }

    // Runs the click listeners as a tap would, whatever the button's state.
    void Click();
    bool isPressed() const { return !pointers_.empty(); }
    // interactable, and no canvas group above says otherwise.
    bool IsInteractable() const;

    void OnPointerDown(int pointerId, Vec2 canvasPoint) override;
    void OnPointerUp(int pointerId, Vec2 canvasPoint, bool overSelf) override;
    void LateFrame() override { UpdateTint(); }
    // A button hidden while held lets go, so a driving button never stays down behind a closed screen.
    void OnDisabled() override;

  private:
    void UpdateTint();
    std::vector<int> pointers_;
};

}  // namespace qv
