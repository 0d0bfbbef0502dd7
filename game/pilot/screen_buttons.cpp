#include "game/pilot/screen_buttons.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace qv {
namespace {

std::string PathOf(const Object& o) {
    std::string path = o.name();
    for (const Object* p = o.parent(); p; p = p->parent()) {
        path = p->name() + "/" + path;
        if (p->GetComponent<Canvas>()) break;
    }
    return path;
}

std::string LabelOf(const Object& o) {
    if (auto* text = o.GetComponent<Text>(); text && text->isActiveAndEnabled() && !text->text.empty())
        return text->text;
    for (auto& child : o.children())
        if (child->activeSelf())
            if (std::string label = LabelOf(*child); !label.empty()) return label;
    return "";
}

bool EndsWithPart(const std::string& path, const std::string& suffix) {
    return path.size() >= suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           (path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/');
}

// The pressable buttons, in drawing order; with a suffix only those whose path ends with it, and only the
// first one found.
std::vector<ScreenButton> Pressable(Engine& engine, const std::string* suffix) {
    std::vector<ScreenButton> out;
    UiSystem* ui = engine.GetSystem<UiSystem>();
    if (!ui || ui->inputBlocked()) return out;
    for (Canvas* canvas : ui->Canvases()) {
        std::vector<Button*> buttons;
        canvas->object().GetComponentsInChildren(buttons, false);
        for (Button* b : buttons) {
            if (!b->isActiveAndEnabled() || !b->IsInteractable()) continue;
            Rect* rect = b->object().GetComponent<Rect>();
            if (!rect) continue;
            const UiBox box = rect->ScreenBox();
            if (box.w <= 0.0f || box.h <= 0.0f) continue;
            std::string path = PathOf(b->object());
            if (suffix && !EndsWithPart(path, *suffix)) continue;
            // The middle, or failing that a point a little in from each corner: whatever the player can
            // still see of a partly covered button.
            const Vec2 tries[] = {box.center(),
                                  {box.x + box.w * 0.25f, box.y + box.h * 0.25f},
                                  {box.x + box.w * 0.75f, box.y + box.h * 0.25f},
                                  {box.x + box.w * 0.25f, box.y + box.h * 0.75f},
                                  {box.x + box.w * 0.75f, box.y + box.h * 0.75f}};
            for (Vec2 at : tries) {
                if (at.x < 0 || at.y < 0 || at.x >= ui->windowSize().x || at.y >= ui->windowSize().y)
                    continue;
                if (ui->HandlerAt(at) != b) continue;
                out.push_back({b->refAs<Button>(), std::move(path), at, LabelOf(b->object())});
                break;
            }
            if (suffix && !out.empty()) return out;
        }
    }
    return out;
}

}  // namespace

std::vector<ScreenButton> PressableButtons(Engine& engine) {
    return Pressable(engine, nullptr);
}

bool CanPressButton(Engine& engine, const std::string& suffix) {
    return !Pressable(engine, &suffix).empty();
}

std::string ScreenButton::name() const {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const ScreenButton* FindButton(const std::vector<ScreenButton>& buttons, const std::string& suffix) {
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if (EndsWithPart(it->path, suffix)) return &*it;
    return nullptr;
}

void Tapper::Tap(Input& input, Vec2 at) {
    Step(input);
    at_ = at;
    input.MouseMove(at);
    input.MouseButtonDown(Input::MOUSE_LEFT, at);
    down_ = true;
    key_ = false;
}

void Tapper::TapKey(Input& input, Key key) {
    Step(input);
    keyDown_ = key;
    input.KeyDown(key);
    down_ = true;
    key_ = true;
}

bool Tapper::Step(Input& input) {
    if (!down_) return false;
    if (key_)
        input.KeyUp(keyDown_);
    else
        input.MouseButtonUp(Input::MOUSE_LEFT, at_);
    down_ = false;
    return true;
}

}  // namespace qv
