#include "engine/input/input_bindings.h"

#include <fstream>
#include <sstream>

#include "engine/data/json_text.h"
#include "engine/input/input.h"

namespace qv {

namespace {

const char* const WHOLE_FILE = "; every action keeps its default binding";

std::string KeepsDefault(const std::string& action) {
    return "; \"" + action + "\" keeps its default binding";
}

std::string Names(const InputBindings& bindings) {
    std::string list;
    for (auto& [name, binding] : bindings.actions) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// What the field table cannot say about an axis: which way it counts and how far it must go.
bool CheckAxes(const ActionBinding& binding, ReadContext& ctx) {
    for (size_t i = 0; i < binding.axes.size(); ++i) {
        const AxisBinding& axis = binding.axes[i];
        ctx.PushKey("axes");
        ctx.PushIndex(i);
        bool ok = true;
        if (axis.direction != 1.0f && axis.direction != -1.0f) {
            ctx.PushKey("direction");
            ok = ctx.Fail("expected 1 (positive values count) or -1 (negative values count)");
            ctx.Pop();
        } else if (!(axis.threshold > 0.0f && axis.threshold <= 1.0f)) {
            ctx.PushKey("threshold");
            ok = ctx.Fail("expected a part of the axis' travel above 0 and at most 1");
            ctx.Pop();
        }
        ctx.Pop();
        ctx.Pop();
        if (!ok) return false;
    }
    return true;
}

}  // namespace

InputBindings InputBindings::Defaults() {
    InputBindings b;
    // Keyboard: arrows or W/S for gas and brake, A/D (and the left/right arrows) to lean. On a gamepad the
    // triggers ride like a scooter's throttle and brake, with A/B for pads whose triggers are digital.
    b.actions[Input::ACTION_GAS] = {
        {Key::Up, Key::W}, {GamepadButton::A}, {{GamepadAxis::RightTrigger, 1.0f, 0.3f}}};
    b.actions[Input::ACTION_BRAKE] = {
        {Key::Down, Key::S}, {GamepadButton::B}, {{GamepadAxis::LeftTrigger, 1.0f, 0.3f}}};
    b.actions[Input::ACTION_LEAN_BACK] = {
        {Key::Left, Key::A}, {GamepadButton::DpadLeft}, {{GamepadAxis::LeftX, -1.0f, 0.5f}}};
    b.actions[Input::ACTION_LEAN_FORWARD] = {
        {Key::Right, Key::D}, {GamepadButton::DpadRight}, {{GamepadAxis::LeftX, 1.0f, 0.5f}}};
    b.actions[Input::ACTION_PAUSE] = {{Key::Escape, Key::P}, {GamepadButton::Start}, {}};
    // Menus share the arrows, the D-pad, the stick and A/B with the ride; the interface takes them only
    // while a menu is up.
    b.actions[Input::ACTION_UI_UP] = {
        {Key::Up}, {GamepadButton::DpadUp}, {{GamepadAxis::LeftY, -1.0f, 0.5f}}};
    b.actions[Input::ACTION_UI_DOWN] = {
        {Key::Down}, {GamepadButton::DpadDown}, {{GamepadAxis::LeftY, 1.0f, 0.5f}}};
    b.actions[Input::ACTION_UI_LEFT] = {
        {Key::Left}, {GamepadButton::DpadLeft}, {{GamepadAxis::LeftX, -1.0f, 0.5f}}};
    b.actions[Input::ACTION_UI_RIGHT] = {
        {Key::Right}, {GamepadButton::DpadRight}, {{GamepadAxis::LeftX, 1.0f, 0.5f}}};
    b.actions[Input::ACTION_UI_SUBMIT] = {{Key::Enter, Key::Space}, {GamepadButton::A}, {}};
    b.actions[Input::ACTION_UI_CANCEL] = {{Key::Escape, Key::Backspace}, {GamepadButton::B}, {}};
    b.actions[Input::ACTION_UI_NEXT] = {{Key::Tab}, {GamepadButton::RightShoulder}, {}};
    b.actions[Input::ACTION_UI_PREVIOUS] = {{}, {GamepadButton::LeftShoulder}, {}};
    return b;
}

InputBindings InputBindings::Read(const Json& doc, const std::string& file,
                                  std::vector<DataError>& problems) {
    InputBindings bindings = Defaults();
    auto problem = [&](const std::string& place, const std::string& what) {
        problems.push_back({file, place, what});
    };
    if (!doc.is_object()) {
        problem("", std::string("expected a bindings object, found ") + doc.type_name() + WHOLE_FILE);
        return bindings;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "version" && it.key() != "actions") {
            problem("/" + it.key(),
                    "unknown key (expected \"version\" and \"actions\")" + std::string(WHOLE_FILE));
            return bindings;
        }
    if (!doc.contains("version") || !doc["version"].is_number_integer()) {
        problem(doc.contains("version") ? "/version" : "",
                "expected an integer \"version\"" + std::string(WHOLE_FILE));
        return bindings;
    }
    if (doc["version"].get<long long>() > VERSION) {
        problem("/version", "version " + doc["version"].dump() + " is newer than this game reads (" +
                                std::to_string(VERSION) + ")" + WHOLE_FILE);
        return bindings;
    }
    if (!doc.contains("actions") || !doc["actions"].is_object()) {
        problem(doc.contains("actions") ? "/actions" : "",
                "expected \"actions\", an object of bindings by action name" + std::string(WHOLE_FILE));
        return bindings;
    }

    const InputBindings defaults = Defaults();
    const Json& actions = doc["actions"];
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        const std::string& name = it.key();
        ReadContext ctx(file);
        ctx.PushKey("actions");
        ctx.PushKey(name);
        if (!defaults.actions.count(name)) {
            // A misspelt action would otherwise be kept and never read, and the real one silently left as it
            // was.
            problem(ctx.place(), "unknown action (one of " + Names(defaults) + "); it is left out");
            continue;
        }
        ActionBinding binding;
        // Strict, unlike a saved record: a misspelt "key" must not quietly unbind the action.
        ctx.strictKeys = true;
        if (!FieldTableOf<ActionBinding>().Read(&binding, it.value(), ctx) || !CheckAxes(binding, ctx)) {
            problems.push_back({file, ctx.error()->place, ctx.error()->problem + KeepsDefault(name)});
            continue;
        }
        bindings.actions[name] = std::move(binding);
    }
    return bindings;
}

InputBindings InputBindings::LoadFile(const std::string& path, std::vector<DataError>& problems) {
    DataError error;
    std::optional<Json> doc = ReadJsonFile(path, error);
    if (!doc) {
        problems.push_back({path, error.place, error.problem + WHOLE_FILE});
        return Defaults();
    }
    return Read(*doc, path, problems);
}

}  // namespace qv
