#include "engine/reflection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/component.h"
#include "engine/component_registry.h"
#include "engine/object.h"

namespace qv {

std::string DataError::ToString() const {
    std::string where = file.empty() ? "<document>" : file;
    if (!place.empty()) where += " at " + place;
    return where + ": " + problem;
}

std::string ReadContext::place() const {
    std::string p;
    for (auto& part : path_) p += part;
    return p;
}

void ReadContext::PushKey(const std::string& key) {
    std::string step = "/";
    for (char c : key) {
        if (c == '~')
            step += "~0";
        else if (c == '/')
            step += "~1";
        else
            step += c;
    }
    path_.push_back(std::move(step));
}

bool ReadContext::Fail(const std::string& problem) {
    return FailAt(place(), problem);
}

bool ReadContext::FailAt(const std::string& place, const std::string& problem) {
    if (!error_) error_ = DataError{file_, place, problem};
    return false;
}

bool ReadContext::ReferObject(const std::string& id, std::function<void(Object*)>) {
    return Fail("reference to '" + id + "' outside a template");
}

bool ReadContext::ReferComponent(const std::string& id, std::function<bool(Component*)>) {
    return Fail("reference to '" + id + "' outside a template");
}

namespace {

bool OutOfRange(const Json& j, double limit, ReadContext& ctx) {
    char range[48];
    std::snprintf(range, sizeof range, "%g..%g", -limit, limit);
    return ctx.Fail("number " + j.dump() + " is out of range " + range);
}

}  // namespace

double MagnitudeLimit(const std::string& unit) {
    // Lengths and angles go straight into the physics as floats; a million keeps centimetres exact enough
    // over every map and is a hundred times the longest of them.
    if (unit == "m" || unit == "deg") return 1e6;
    // Anything else (speeds, forces, times, pixels, plain numbers) only has to stay far from overflowing a
    // float once multiplied.
    return 1e9;
}

bool CheckMagnitudes(const Json& j, double limit, ReadContext& ctx) {
    if (j.is_number_float()) {
        double v = j.get<double>();
        if (std::isfinite(v) && std::fabs(v) <= limit) return true;
        return OutOfRange(j, limit, ctx);
    }
    if (j.is_number_integer()) {
        // Compared as doubles: integers beyond 2^53 are only ever far beyond any limit.
        double v = j.is_number_unsigned() ? static_cast<double>(j.get<unsigned long long>())
                                          : static_cast<double>(j.get<long long>());
        if (std::fabs(v) <= limit) return true;
        return OutOfRange(j, limit, ctx);
    }
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.PushIndex(i);
            bool ok = CheckMagnitudes(j[i], limit, ctx);
            ctx.Pop();
            if (!ok) return false;
        }
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.PushKey(it.key());
            bool ok = CheckMagnitudes(it.value(), limit, ctx);
            ctx.Pop();
            if (!ok) return false;
        }
    }
    return true;
}

namespace {

bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx,
                const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return ctx.Fail(
            std::string("expected ") + what + ", found " +
            (j.is_array() ? "a list of " + std::to_string(j.size()) : std::string(j.type_name())));
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.PushIndex(i);
            ctx.Fail("expected a number, found " + std::string(j[i].type_name()));
            ctx.Pop();
            return false;
        }
        ctx.PushIndex(i);
        bool inRange = CheckMagnitudes(j[i], MagnitudeLimit({}), ctx);
        ctx.Pop();
        if (!inRange) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool FieldCodec<Vec2>::Read(const Json& j, Vec2& out, ReadContext& ctx) {
    float v[2] = {};
    if (!ReadFloats(j, v, 2, 2, ctx, "[x, y]")) return false;
    out = {v[0], v[1]};
    return true;
}

bool FieldCodec<Vec3>::Read(const Json& j, Vec3& out, ReadContext& ctx) {
    float v[3] = {};
    if (!ReadFloats(j, v, 2, 3, ctx, "[x, y] or [x, y, z]")) return false;
    out = {v[0], v[1], j.size() == 3 ? v[2] : 0.0f};
    return true;
}

Json FieldCodec<Color>::Write(const Color& c, WriteContext&) {
    auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); };
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return std::string(text);
}

bool FieldCodec<Color>::Read(const Json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float comp[4] = {0, 0, 0, 1};
            bool ok = true;
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) ok = false;
                comp[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {comp[0], comp[1], comp[2], comp[3]};
                return true;
            }
        }
        return ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
    }
    float v[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, v, 3, 4, ctx, "a colour \"#rrggbb\" or [r, g, b, a]")) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

Json FieldCodec<Ref<Object>>::Write(const Ref<Object>& r, WriteContext& w) {
    auto id = w.IdOf(r.Get());
    return id.empty() ? Json() : Json(id);
}

bool FieldCodec<Ref<Object>>::Read(const Json& j, Ref<Object>& out, ReadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        out.Reset();
        return true;
    }
    if (!j.is_string()) return ctx.Fail("expected an object id, found " + std::string(j.type_name()));
    return ctx.ReferObject(j.get<std::string>(), [&out](Object* o) { out = o ? o->ref() : Ref<Object>(); });
}

const FieldInfo* FieldTable::Find(const std::string& key) const {
    for (auto& f : fields_)
        if (f.key == key) return &f;
    return nullptr;
}

const ActionInfo* FieldTable::FindAction(const std::string& name) const {
    for (auto& a : actions_)
        if (a.name == name) return &a;
    return nullptr;
}

namespace {

const ActionInfo* FindActionOf(Component& component, const std::string& name) {
    const ComponentType* type = ComponentRegistry::Global().Find(typeid(component));
    return type ? type->fields->FindAction(name) : nullptr;
}

}  // namespace

bool ActionCall::Invoke() const {
    Component* c = target.Get();
    if (!c) return false;
    const ActionInfo* a = FindActionOf(*c, action);
    if (!a) return false;
    a->invoke(c);
    return true;
}

Json FieldCodec<ActionCall>::Write(const ActionCall& call, WriteContext& w) {
    Json out = Json::object();
    auto id = w.IdOf(call.target.Get());
    out["target"] = id.empty() ? Json() : Json(id);
    out["action"] = call.action;
    return out;
}

bool FieldCodec<ActionCall>::Read(const Json& j, ActionCall& out, ReadContext& ctx) {
    if (!j.is_object())
        return ctx.Fail("expected {\"target\": id, \"action\": name}, found " + std::string(j.type_name()));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "action") {
            ctx.PushKey(it.key());
            ctx.Fail("unknown key '" + it.key() + "' in an action call (expected target and action)");
            ctx.Pop();
            return false;
        }
    auto action = j.find("action");
    if (action == j.end() || !action->is_string() || action->get<std::string>().empty())
        return ctx.Fail("an action call needs \"action\": the name of a method of the target");
    auto target = j.find("target");
    if (target == j.end() || !target->is_string() || target->get<std::string>().empty())
        return ctx.Fail("an action call needs \"target\": the id of a component");
    out.action = action->get<std::string>();
    out.target.Reset();
    const std::string name = out.action;
    ctx.PushKey("target");
    bool ok = ctx.ReferComponent(target->get<std::string>(), [&out, name](Component* c) {
        // A wrong action name is refused here, once the target is known, so a typo in a layout is reported
        // at load time rather than silently doing nothing on a tap.
        if (!c || !FindActionOf(*c, name)) return false;
        out.target = c->ref();
        return true;
    });
    ctx.Pop();
    return ok;
}

Json FieldTable::Write(const void* owner, WriteContext& w) const {
    Json out = Json::object();
    for (auto& f : fields_) out[f.key] = f.write(owner, w);
    return out;
}

bool FieldTable::Read(void* owner, const Json& j, ReadContext& ctx,
                      const std::vector<std::string>& ignoredKeys) const {
    if (!j.is_object()) return ctx.Fail("expected an object of fields, found " + std::string(j.type_name()));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(ignoredKeys.begin(), ignoredKeys.end(), key) != ignoredKeys.end()) continue;
        const FieldInfo* field = Find(key);
        ctx.PushKey(key);
        bool ok = true;
        if (!field) {
            if (ctx.strictKeys) ok = ctx.Fail("unknown field '" + key + "'");
        } else {
            ok = field->read(owner, it.value(), ctx);
        }
        ctx.Pop();
        if (!ok) return false;
    }
    return true;
}

}  // namespace qv
