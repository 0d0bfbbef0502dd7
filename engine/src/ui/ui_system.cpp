/*
 * Joins the input, the canvases and the painter: pointer and key events go to interface
 * components, and the canvases are drawn over the frame. Hit tests and drawing start from the same
 * sorted list of canvases, whose members are cached until the engine's tree version changes.
 * Pointer positions arrive in window pixels and are divided by canvasScale to get canvas units,
 * while drawing multiplies by it. A press is remembered by its pointer id, so that the release
 * reaches the same component wherever it happens.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cstdlib>

#include "engine/input/input.h"
#include "engine/log.h"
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

// `input` may be null, and then nothing is listened to or updated. Otherwise it must outlive this
// object, whose destructor calls it to stop listening.
UiSystem::UiSystem(Engine& engine, Input* input)
    : engine_(engine), input_(input), navigator_(std::make_unique<MenuNavigator>(engine, *this)) {
    if (input_) input_->AddListener(this);
}

UiSystem::~UiSystem() {
    if (input_) input_->RemoveListener(this);
}

// A size with a zero side is ignored and the last one kept, so canvasScale, which positions are
// divided by, does not drop to zero.
void UiSystem::SetWindowSize(Vec2 size) {
    if (size.x > 0.0f && size.y > 0.0f) windowSize_ = size;
}

float UiSystem::canvasScale() const {
    return windowSize_.y / Canvas::REFERENCE_HEIGHT;
}

UiSystem::TreeFacts UiSystem::FreshTreeFacts() const {
    TreeFacts facts;
    facts.version = engine_.treeVersion();
    facts.known = true;
    // Only outermost canvases are listed; one with another canvas above it belongs to that canvas.
    for (auto& scene : engine_.scenes())
        for (Canvas* c : scene->FindComponents<Canvas>())
            if (c->isActiveAndEnabled() &&
                !(c->object().parent() && c->object().parent()->GetComponentInParent<Canvas>()))
                facts.canvases.push_back(c);
    bool anyDispatcher = false, anyActive = false;
    for (auto& scene : engine_.scenes())
        for (InputDispatcher* d : scene->FindComponents<InputDispatcher>(true)) {
            anyDispatcher = true;
            if (d->isActiveAndEnabled()) anyActive = true;
        }
    // Having no dispatcher at all leaves input open; it is blocked only when there are some and
    // none is active.
    facts.inputBlocked = anyDispatcher && !anyActive;
    return facts;
}

const UiSystem::TreeFacts& UiSystem::treeFacts() const {
    // The facts hold plain pointers to canvases, so whatever adds, removes or switches a canvas or
    // dispatcher has to change the tree version, or a stale list is used.
    if (!facts_.known || facts_.version != engine_.treeVersion()) facts_ = FreshTreeFacts();
#ifdef QV_INVARIANTS
    // The builds that run the tests check, at the first question of every sixteenth frame, that nothing
    // changed them without marking the tree changed.
    if (engine_.frameCount() % 16 == 0 && checkedFrame_ != engine_.frameCount()) {
        checkedFrame_ = engine_.frameCount();
        const TreeFacts fresh = FreshTreeFacts();
        if (fresh.canvases != facts_.canvases || fresh.inputBlocked != facts_.inputBlocked) {
            Log::Error("UiSystem: canvases or the input block changed without the tree being marked changed");
            std::abort();
        }
    }
#endif
    return facts_;
}

std::vector<Canvas*> UiSystem::Canvases() const {
    // Sorted at every call: a screen may change its sortOrder without touching the tree.
    std::vector<Canvas*> out = treeFacts().canvases;
    // Stable, so canvases with equal sortOrder keep the order they were found in and do not swap
    // places between frames.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

bool UiSystem::inputBlocked() const {
    return treeFacts().inputBlocked;
}

void UiSystem::DrawOverlay(Painter& painter) {
    // Comes first because the scale below is worked out from the window size.
    SetWindowSize({static_cast<float>(painter.width()), static_cast<float>(painter.height())});
    const float s = canvasScale();
    const float now = static_cast<float>(engine_.time().unscaledTime);
    const std::vector<Canvas*> canvases = Canvases();
    const MenuNavigator::Ring ring = navigator_->CurrentRing(canvases);
    // The root is needed, as the list drawn below holds only root canvases and a button may sit in
    // a nested one.
    const Canvas* ringCanvas = ring.button ? RootCanvasOf(ring.button->object()) : nullptr;
    // Every graphic that draws, in drawing order; then, from the top down, those wholly under an opaque
    // one drawn after them are left out.
    drawList_.clear();
    for (Canvas* canvas : canvases) {
        auto gather = [&](Graphic& g, const RectFrame& frame, const GroupState& group) {
            // A graphic in a fully faded group is left out here, so it can't hide others as a
            // cover either.
            if (group.alpha <= 0.0f) return;
            UiBox b = frame.box();
            drawList_.push_back(
                {&g, canvas, {b.x * s, b.y * s, b.w * s, b.h * s}, s * frame.scale.y, group.alpha, true});
        };
        WalkGraphics(canvas->object(), canvas->frame(), gather);
    }
    if (skipHidden) HideCovered(painter, now);
    // `next` runs on across the canvases: the list was gathered in the same canvas order, so each
    // one's graphics are a single unbroken run.
    size_t next = 0;
    for (Canvas* canvas : canvases) {
        for (; next < drawList_.size() && drawList_[next].canvas == canvas; ++next) {
            const Drawn& d = drawList_[next];
            if (!d.shown) continue;
            UiPaint paint{painter, d.box, d.scale, d.alpha, now};
            d.graphic->Draw(paint);
        }
        // Right after the button's own screen: a toast or a loading cover above it still covers the ring.
        if (canvas == ringCanvas) DrawRing(painter, *ring.button, ring.focus);
    }
}

// Going from the last drawn to the first, covers_ holds only areas painted later than the graphic
// being tested. A graphic must fit inside one single cover to be hidden: one lying half under each
// of two opaque panels is still drawn.
void UiSystem::HideCovered(Painter& painter, float now) {
    covers_.clear();
    auto inside = [](const UiBox& a, const UiBox& b) {
        return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
    };
    // The index is tested before it is lowered, so the unsigned count ends at zero without
    // wrapping round.
    for (size_t i = drawList_.size(); i-- > 0;) {
        Drawn& d = drawList_[i];
        const UiPaint paint{painter, d.box, d.scale, d.alpha, now};
        UiBox area;
        // When DrawnArea returns false the graphic stays shown, whatever lies over it.
        if (!covers_.empty() && d.graphic->DrawnArea(paint, area))
            d.shown = std::none_of(covers_.begin(), covers_.end(),
                                   [&](const UiBox& cover) { return inside(area, cover); });
        if (d.shown && d.graphic->OpaqueArea(paint, area)) covers_.push_back(area);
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
    // The cast gives null for a missing graphic as well as for one that is no Image; the look then
    // keeps its default shape.
    if (const auto* image = dynamic_cast<const Image*>(target)) {
        look.shape = image->shape;
        if (image->shape == ImageShape::RoundedRect) look.cornerRadius = image->cornerRadius * look.scale;
    }
    DrawFocusRing(painter, look);
}

Component* UiSystem::HandlerAt(Vec2 windowPoint) const {
    return qv::HandlerAt(Canvases(), windowPoint / canvasScale());
}

// The navigator may hold a focus while the menu is not taking keys; callers get null then.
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
    // Focusing the same field again must not end its edit or move its caret.
    if (old == field) return;
    // Cleared before EndEdit, so anything that call sets off already finds no field focused.
    focused_.Reset();
    if (old) old->EndEdit();
    if (field && field->isActiveAndEnabled()) {
        focused_ = field->ref();
        field->focused_ = true;
        field->caret_ = field->text.size();
        field->focusTime_ = engine_.time().unscaledTime;
        field->ShowText();
    }
    // Asks for the field afresh instead of testing `field`: an inactive one was refused above, and
    // text input must then be off.
    if (input_) input_->SetTextInputActive(focusedField() != nullptr);
}

void UiSystem::OnPointerDown(int pointerId, Vec2 position) {
    // Done even while input is blocked, so any press hides the key focus.
    navigator_->PointerPressed();
    if (inputBlocked()) return;
    Component* handler = HandlerAt(position);
    // A press anywhere but the focused field takes the focus away (and ends its edit).
    if (focused_ && handler != focused_.Get()) Focus(nullptr);
    if (!handler) return;
    // Held as a Ref, so a component destroyed before the release reads as null there. The cast
    // below is used unchecked: HandlerAt must return only components that are PointerHandlers.
    pressed_[pointerId] = handler->ref();
    dynamic_cast<PointerHandler*>(handler)->OnPointerDown(pointerId, position / canvasScale());
}

void UiSystem::OnPointerUp(int pointerId, Vec2 position) {
    auto it = pressed_.find(pointerId);
    // No entry means the press hit nothing or came while input was blocked, so its release is
    // dropped.
    if (it == pressed_.end()) return;
    Ref<Component> pressed = it->second;
    // Erased before the handler is called, so the entry is gone whatever the handler does; the
    // copy above keeps the component at hand.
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

// Only the focused field gets keys here; menus read theirs from the input in Update.
void UiSystem::OnKeyDown(Key key, bool) {
    if (InputField* f = focusedField()) f->HandleKey(key);
}

void UiSystem::OnTextInput(const std::string& utf8) {
    if (InputField* f = focusedField()) f->InsertText(utf8);
}

}  // namespace qv
