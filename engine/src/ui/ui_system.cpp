#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/render/painter.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_dispatcher.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_handler.h"
#include "focus_ring.h"
#include "menu_navigator.h"
#include "ui_tree.h"

namespace qv {

UiSystem::UiSystem(Engine& engine, Input* input)
    : engine_(engine), input_(input), navigator_(std::make_unique<MenuNavigator>(engine, *this)) {
    if (input_) input_->AddListener(this);
}

UiSystem::~UiSystem() {
    if (input_) input_->RemoveListener(this);
}

void UiSystem::SetWindowSize(Vec2 size) {
    if (size.x > 0.0f && size.y > 0.0f) windowSize_ = size;
}

float UiSystem::canvasScale() const {
    return windowSize_.y / Canvas::REFERENCE_HEIGHT;
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    for (auto& scene : engine_.scenes())
        for (Canvas* c : scene->FindComponents<Canvas>())
            if (c->isActiveAndEnabled() &&
                !(c->object().parent() && c->object().parent()->GetComponentInParent<Canvas>()))
                out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

bool UiSystem::inputBlocked() const {
    bool any = false;
    for (auto& scene : engine_.scenes())
        for (InputDispatcher* d : scene->FindComponents<InputDispatcher>(true)) {
            if (d->isActiveAndEnabled()) return false;
            any = true;
        }
    return any;
}

void UiSystem::DrawOverlay(Painter& painter) {
    SetWindowSize({static_cast<float>(painter.width()), static_cast<float>(painter.height())});
    const float s = canvasScale();
    const float now = static_cast<float>(engine_.time().unscaledTime);
    const std::vector<Canvas*> canvases = Canvases();
    const MenuNavigator::Ring ring = navigator_->CurrentRing(canvases);
    const Canvas* ringCanvas = ring.button ? RootCanvasOf(ring.button->object()) : nullptr;
    for (Canvas* canvas : canvases) {
        auto draw = [&](Graphic& g, const RectFrame& frame, const GroupState& group) {
            if (group.alpha <= 0.0f) return;
            UiBox b = frame.box();
            UiPaint paint{painter, {b.x * s, b.y * s, b.w * s, b.h * s}, s * frame.scale.y, group.alpha, now};
            g.Draw(paint);
        };
        WalkGraphics(canvas->object(), canvas->frame(), draw);
        // Right after the button's own screen: a toast or a loading cover above it still covers the ring.
        if (canvas == ringCanvas) DrawRing(painter, *ring.button, ring.focus);
    }
}

void UiSystem::DrawRing(Painter& painter, const Button& button, bool focus) const {
    const float s = canvasScale();
    const RectFrame frame = Rect::FrameOf(button.object());
    const UiBox b = frame.box();
    FocusRingLook look;
    look.box = {b.x * s, b.y * s, b.w * s, b.h * s};
    look.scale = s * frame.scale.y;
    look.unscaledTime = static_cast<float>(engine_.time().unscaledTime);
    look.focus = focus;
    // The ring follows the button's own shape.
    const Graphic* target =
        button.targetGraphic ? button.targetGraphic.Get() : button.object().GetComponent<Graphic>();
    if (const auto* image = dynamic_cast<const Image*>(target)) {
        look.shape = image->shape;
        if (image->shape == ImageShape::RoundedRect) look.cornerRadius = image->cornerRadius * look.scale;
    }
    DrawFocusRing(painter, look);
}

Component* UiSystem::HandlerAt(Vec2 windowPoint) const {
    return qv::HandlerAt(Canvases(), windowPoint / canvasScale());
}

Button* UiSystem::focusedButton() const {
    return navigator_->menuTookKeys() ? navigator_->focused() : nullptr;
}

void UiSystem::FocusButton(Button* button) {
    navigator_->SetFocus(button);
}

bool UiSystem::focusVisible() const {
    return navigator_->focusVisible();
}

bool UiSystem::menuTakesKeys() const {
    return navigator_->menuTookKeys();
}

bool UiSystem::CanPress(const Button* button) const {
    return button && navigator_->CanPress(*button, Canvases());
}

void UiSystem::AddMenu(MenuNavigation& menu) {
    navigator_->AddMenu(menu);
}

void UiSystem::Update(Engine&) {
    if (input_) navigator_->Update(*input_);
}

InputField* UiSystem::focusedField() const {
    return dynamic_cast<InputField*>(focused_.Get());
}

void UiSystem::Focus(InputField* field) {
    InputField* old = focusedField();
    if (old == field) return;
    focused_.Reset();
    if (old) old->EndEdit();
    if (field && field->isActiveAndEnabled()) {
        focused_ = field->ref();
        field->focused_ = true;
        field->caret_ = field->text.size();
        field->focusTime_ = engine_.time().unscaledTime;
        field->ShowText();
    }
    if (input_) input_->SetTextInputActive(focusedField() != nullptr);
}

void UiSystem::OnPointerDown(int pointerId, Vec2 position) {
    navigator_->PointerPressed();
    if (inputBlocked()) return;
    Component* handler = HandlerAt(position);
    // A press anywhere but the focused field takes the focus away (and ends its edit).
    if (focused_ && handler != focused_.Get()) Focus(nullptr);
    if (!handler) return;
    pressed_[pointerId] = handler->ref();
    dynamic_cast<PointerHandler*>(handler)->OnPointerDown(pointerId, position / canvasScale());
}

void UiSystem::OnPointerUp(int pointerId, Vec2 position) {
    auto it = pressed_.find(pointerId);
    if (it == pressed_.end()) return;
    Ref<Component> pressed = it->second;
    pressed_.erase(it);
    Component* handler = pressed.Get();
    if (!handler) return;
    // While input is blocked a held button is still let go, but nothing is clicked.
    bool overSelf = !inputBlocked() && HandlerAt(position) == handler;
    dynamic_cast<PointerHandler*>(handler)->OnPointerUp(pointerId, position / canvasScale(), overSelf);
}

void UiSystem::OnMouseMove(Vec2 position) {
    navigator_->MouseMoved(position);
}

void UiSystem::OnKeyDown(Key key, bool) {
    if (InputField* f = focusedField()) f->HandleKey(key);
}

void UiSystem::OnTextInput(const std::string& utf8) {
    if (InputField* f = focusedField()) f->InsertText(utf8);
}

}  // namespace qv
