/*
 * Edits one line of UTF-8 text at a caret. Focus goes through the interface system, which keeps
 * one field focused at a time; InsertText and HandleKey then work only while focused_ is set, and
 * EndEdit closes the edit. Edits that alter the text pass through Changed, which restarts the
 * blink, updates the text component and tells listeners. caret_ is a byte offset that has to stay
 * on a character boundary.
 */
#include "engine/ui/input_field.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render/painter.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace qv {

namespace {

// In UTF-8 the second and later bytes of a character have the form 10xxxxxx.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Steps back over continuation bytes to a lead byte: in "aé", 3 bytes long, the boundary before 3
// is 1, not 2.
size_t PreviousBoundary(const std::string& s, size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && IsContinuation(static_cast<unsigned char>(s[at]))) --at;
    return at;
}

size_t NextBoundary(const std::string& s, size_t at) {
    if (at >= s.size()) return s.size();
    ++at;
    while (at < s.size() && IsContinuation(static_cast<unsigned char>(s[at]))) ++at;
    return at;
}

UiSystem* System() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<UiSystem>() : nullptr;
}

}  // namespace

void InputField::Focus() {
    if (focused_ || !interactable || !isActiveAndEnabled()) return;
    if (UiSystem* ui = System()) {
        ui->Focus(this);  // ends the edit of the field focused before, and calls back to set us focused
        return;
    }
    // Without an interface system nobody calls back, so the field sets its own state.
    focused_ = true;
    caret_ = text.size();
    focusTime_ = time().unscaledTime;
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the system is told: if that leads back here, the check above stops a second
    // onEndEdit.
    focused_ = false;
    if (UiSystem* ui = System(); ui && ui->focusedField() == this) ui->Focus(nullptr);
    ShowText();
    onEndEdit.Invoke();
}

void InputField::OnPointerDown(int, Vec2) {
    Focus();
}

void InputField::InsertText(const std::string& utf8) {
    if (!focused_) return;
    std::string add;
    // A limit of zero or less means no limit.
    size_t room = characterLimit > 0 ? static_cast<size_t>(characterLimit) : SIZE_MAX;
    size_t have = CharacterCount(text);
    // Keep whole characters only, and no control characters (a pasted line break stays out of a one-liner).
    for (size_t i = 0; i < utf8.size();) {
        size_t next = NextBoundary(utf8, i);
        // The limit counts characters, not bytes: with a limit of 10 and 8 present, a paste of 5
        // keeps the first 2.
        if (have >= room) break;
        // The cast matters: where char is signed, the lead byte of a multi-byte character is
        // negative and would be dropped as a control character.
        if (static_cast<unsigned char>(utf8[i]) >= 0x20 && utf8[i] != 0x7f) {
            add += utf8.substr(i, next - i);
            ++have;
        }
        i = next;
    }
    if (add.empty()) return;
    // The text may have become shorter since the caret was set, and insert throws on a position
    // past the end.
    caret_ = std::min(caret_, text.size());
    text.insert(caret_, add);
    caret_ += add.size();
    Changed();
}

void InputField::HandleKey(Key key) {
    if (!focused_) return;
    caret_ = std::min(caret_, text.size());
    switch (key) {
        case Key::Backspace:
            if (caret_ > 0) {
                size_t from = PreviousBoundary(text, caret_);
                text.erase(from, caret_ - from);
                caret_ = from;
                Changed();
            }
            break;
        case Key::Delete:
            if (caret_ < text.size()) {
                text.erase(caret_, NextBoundary(text, caret_) - caret_);
                Changed();
            }
            break;
        case Key::Left:
            caret_ = PreviousBoundary(text, caret_);
            break;
        case Key::Right:
            caret_ = NextBoundary(text, caret_);
            break;
        case Key::Home:
            caret_ = 0;
            break;
        case Key::End:
            caret_ = text.size();
            break;
        case Key::Enter:
        case Key::Escape:
            EndEdit();
            return;
        default:
            return;
    }
    focusTime_ = time().unscaledTime;  // the caret shows at once after a move
}

void InputField::Changed() {
    focusTime_ = time().unscaledTime;
    ShowText();
    onValueChanged.Invoke();
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) t->text = text;
    // An empty field hides its placeholder as soon as it is focused, leaving just the caret.
    if (Text* p = placeholder.Get()) p->object().SetActive(text.empty() && !focused_);
}

void InputField::Draw(UiPaint& paint) {
    Text* t = textComponent.Get();
    if (!focused_ || !t) return;
    double shown = time().unscaledTime - focusTime_;
    // Whole blink periods since focusTime_: even counts show the caret, odd ones hide it.
    if (static_cast<long long>(shown / CARET_BLINK_SECONDS) % 2 == 1) return;

    Canvas* canvas = t->object().GetComponentInParent<Canvas>();
    float canvasScale = canvas ? canvas->scale() : paint.scale;
    RectFrame frame = Rect::FrameOf(t->object());
    UiBox b = frame.box();
    // The frame is in canvas units; the canvas scale turns it into window pixels.
    UiBox box{b.x * canvasScale, b.y * canvasScale, b.w * canvasScale, b.h * canvasScale};
    float scale = canvasScale * frame.scale.y;
    TextStyle style = t->StyleAt(scale, paint.alpha);
    // Empty text is measured as a space to get a line height, then its width is zeroed so
    // alignment places the caret as for no text.
    Vec2 whole = paint.painter.MeasureText(text.empty() ? std::string(" ") : text, style);
    if (text.empty()) whole.x = 0.0f;
    Vec2 start = t->TopLeftIn(box, whole);
    // The caret stands after the width of the text before it; substr cuts the count to the text's
    // length, so a caret past the end is drawn at the end.
    float x = start.x + paint.painter.MeasureText(text.substr(0, caret_), style).x;
    float h = style.size;
    float y = box.y + (box.h - h) * 0.5f;
    // At least one pixel, or a small scale would make the caret vanish.
    float w = std::max(1.0f, caretWidth * scale);
    Color c = DrawColor(paint.alpha);
    PaintVertex v[4] = {{{x, y}, c, {}}, {{x + w, y}, c, {}}, {{x + w, y + h}, c, {}}, {{x, y + h}, c, {}}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    paint.painter.DrawTriangles(v, 4, idx, 6);
}

}  // namespace qv
