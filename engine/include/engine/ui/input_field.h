// A one-line text input. A tap focuses it (and turns the platform's text input on); typed text goes in at
// the caret; Backspace, Delete, Left, Right, Home and End edit; Enter, Escape, a tap elsewhere or hiding
// the field ends the edit and runs onEndEdit. It draws its caret in `color`; the text itself is shown by
// `textComponent` (or `placeholder` while empty).
#pragma once

#include <string>

#include "engine/input/input_codes.h"
#include "engine/reflection.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace qv {

class InputField : public Graphic, public PointerHandler {
  public:
    static constexpr float CARET_BLINK_SECONDS = 0.5f;

    std::string text;
    int characterLimit = 0;  // characters (not bytes); 0 for no limit
    bool interactable = true;
    float caretWidth = 3.0f;  // reference pixels
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    UiEvent onValueChanged;
    UiEvent onEndEdit;

    InputField() { color = Color::Black(); }

    template <class F>
    static void Reflect(F& f) {
        ReflectGraphic(f);
        f.Field("text", &InputField::text);
        f.Field("characterLimit", &InputField::characterLimit);
        f.Field("interactable", &InputField::interactable);
        f.Field("caretWidth", &InputField::caretWidth, "px");
        f.Field("textComponent", &InputField::textComponent);
        f.Field("placeholder", &InputField::placeholder);
        f.Field("onValueChanged", &InputField::onValueChanged);
        f.Field("onEndEdit", &InputField::onEndEdit);
    }

    bool isFocused() const { return focused_; }
    // The caret, a byte offset into `text` on a character boundary.
    size_t caret() const { return caret_; }
    void Focus();
    // Ends the edit (runs onEndEdit) if the field is focused.
    void EndEdit();

    // Editing, from the interface system while focused.
    void InsertText(const std::string& utf8);
    void HandleKey(Key key);

    void OnPointerDown(int pointerId, Vec2 canvasPoint) override;
    void OnPointerUp(int, Vec2, bool) override {}
    void LateFrame() override { ShowText(); }
    void OnDisabled() override { EndEdit(); }
    void Draw(UiPaint& paint) override;

  private:
    friend class UiSystem;
    void ShowText();
    void Changed();
    bool focused_ = false;
    size_t caret_ = 0;
    double focusTime_ = 0.0;
};

}  // namespace qv
