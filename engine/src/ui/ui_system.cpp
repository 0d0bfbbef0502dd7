#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/render/painter.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_dispatcher.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_handler.h"

namespace qv {

namespace {

struct GroupState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
};

GroupState Apply(const Object& o, GroupState state) {
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
        if (g->ignoreParentGroups) state = {};
        state.alpha *= Clamp01(g->alpha);
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    return state;
}

// Visits the active tree under a canvas in drawing order, handing each graphic its frame and group state.
template <class F>
void Walk(Object& o, const RectFrame& parent, GroupState group, bool isRoot, F& visit) {
    if (!o.activeSelf()) return;
    RectFrame frame = parent;
    if (!isRoot)
        if (auto* rect = o.GetComponent<Rect>()) frame = rect->LayOut(parent);
    group = Apply(o, group);
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !g->isDestroyed() && g->enabled())
            visit(*g, frame, group);
    for (auto& child : o.children()) Walk(*child, frame, group, false, visit);
}

}  // namespace

UiSystem::UiSystem(Engine& engine, Input* input) : engine_(engine), input_(input) {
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
    for (Canvas* canvas : Canvases()) {
        auto draw = [&](Graphic& g, const RectFrame& frame, const GroupState& group) {
            if (group.alpha <= 0.0f) return;
            UiBox b = frame.box();
            UiPaint paint{painter, {b.x * s, b.y * s, b.w * s, b.h * s}, s * frame.scale.y, group.alpha, now};
            g.Draw(paint);
        };
        Walk(canvas->object(), canvas->frame(), {}, true, draw);
    }
}

Component* UiSystem::HandlerAt(Vec2 windowPoint) const {
    const float s = canvasScale();
    const Vec2 p = windowPoint / s;
    auto canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // The last graphic drawn under the point is the one on top.
        Graphic* top = nullptr;
        auto hit = [&](Graphic& g, const RectFrame& frame, const GroupState& group) {
            if (g.raycastTarget && group.blocksRaycasts && frame.box().Contains(p)) top = &g;
        };
        Walk((*it)->object(), (*it)->frame(), {}, true, hit);
        if (!top) continue;
        // It hands the pointer to the nearest handler at or above it; a graphic with none swallows it.
        for (Object* o = &top->object(); o; o = o->parent()) {
            for (auto& c : o->components())
                if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
            if (o->GetComponent<Canvas>() == *it) break;
        }
        return nullptr;
    }
    return nullptr;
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

void UiSystem::OnKeyDown(Key key, bool) {
    if (InputField* f = focusedField()) f->HandleKey(key);
}

void UiSystem::OnTextInput(const std::string& utf8) {
    if (InputField* f = focusedField()) f->InsertText(utf8);
}

}  // namespace qv
