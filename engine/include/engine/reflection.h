// Fields declared once. A type lists its fields in a static Reflect function:
//
//   struct Wheel : Component {
//       float radius = 0.35f;
//       Ref<Object> axle;
//       template <class F>  // Fields<Wheel>; a template, so only the files that build tables compile it
//       static void Reflect(F& f) {
//           f.Field("radius", &Wheel::radius, "m");
//           f.Field("axle", &Wheel::axle);
//       }
//   };
//
// A type may also name methods that data can call (a button's listeners name them by component and action):
//
//       f.Action("OnClickPlay", &HomePanel::OnClickPlay);
//
// That one table serves template loading, JSON records of the saved state, inspection and tests. Defaults are
// the member initialisers, read once from a default-constructed instance.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace qv {

using Json = nlohmann::ordered_json;

class Object;
class Component;

// A problem in a data file: which file, where in it (a JSON pointer such as /objects/3/components/0/speed)
// and what is wrong.
struct DataError {
    std::string file;
    std::string place;
    std::string problem;
    std::string ToString() const;
};

// Reading context: tracks the place in the document, collects the first error, and resolves references.
class ReadContext {
  public:
    explicit ReadContext(std::string file = {}) : file_(std::move(file)) {}
    virtual ~ReadContext() = default;

    // Unknown keys are errors in templates; saved records may carry keys of other versions.
    bool strictKeys = true;

    // Keys are escaped as JSON pointers escape them ("~" as "~0", "/" as "~1").
    void PushKey(const std::string& key);
    void PushIndex(size_t index) { path_.push_back("/" + std::to_string(index)); }
    // A whole JSON pointer ("/children/2/components/0") as one step, for readers that know where a value
    // sits.
    void PushPointer(const std::string& pointer) { path_.push_back(pointer); }
    void Pop() { path_.pop_back(); }
    std::string place() const;
    const std::string& file() const { return file_; }

    // Records the first error, at the current place. Always returns false so readers can `return Fail(...)`.
    bool Fail(const std::string& problem);
    // Records the first error at a place recorded earlier (references are resolved after the whole tree is
    // read).
    bool FailAt(const std::string& place, const std::string& problem);
    bool failed() const { return error_.has_value(); }
    const std::optional<DataError>& error() const { return error_; }

    // References by id inside the same document, resolved after the whole tree is built. The assign callback
    // receives the target, or is not called if the load fails. The base context has no document to resolve
    // in.
    virtual bool ReferObject(const std::string& id, std::function<void(Object*)> assign);
    virtual bool ReferComponent(const std::string& id, std::function<bool(Component*)> assign);

  private:
    std::string file_;
    std::vector<std::string> path_;
    std::optional<DataError> error_;
};

// The largest magnitude data may give a number of a field with this unit ("m", "deg", "" for none). Beyond it
// a value can only be a mistake, and the physics would fail on it far from the file that held it.
double MagnitudeLimit(const std::string& unit);
// Fails at the place of the first number in `j` (at any depth) that is beyond `limit`.
bool CheckMagnitudes(const Json& j, double limit, ReadContext& ctx);

// Writing context: turns references back into ids.
class WriteContext {
  public:
    virtual ~WriteContext() = default;
    virtual std::string IdOf(const Object* /*object*/) { return {}; }
    virtual std::string IdOf(const Component* /*component*/) { return {}; }
};

// --- codecs ----------------------------------------------------------------------------------------------

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
class Fields;

template <class T>
concept Reflectable = requires(Fields<T>& f) {
    T::Reflect(f);
};

template <>
struct FieldCodec<bool> {
    static const char* TypeName() { return "bool"; }
    static Json Write(const bool& v, WriteContext&) { return v; }
    static bool Read(const Json& j, bool& out, ReadContext& ctx) {
        if (!j.is_boolean()) return ctx.Fail("expected true or false, found " + std::string(j.type_name()));
        out = j.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* TypeName() { return "integer"; }
    static Json Write(const T& v, WriteContext&) { return v; }
    static bool Read(const Json& j, T& out, ReadContext& ctx) {
        // A value that does not fit is an error, not a silently wrapped number.
        constexpr auto lo = std::numeric_limits<T>::min();
        constexpr auto hi = std::numeric_limits<T>::max();
        auto outOfRange = [&ctx](const std::string& text) {
            return ctx.Fail("integer " + text + " out of range " + std::to_string(lo) + ".." +
                            std::to_string(hi));
        };
        if (j.is_number_unsigned()) {
            auto v = j.get<unsigned long long>();
            if (v > static_cast<unsigned long long>(hi)) return outOfRange(std::to_string(v));
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_integer()) {
            auto v = j.get<long long>();
            if (v < static_cast<long long>(lo) ||
                (v > 0 && static_cast<unsigned long long>(v) > static_cast<unsigned long long>(hi)))
                return outOfRange(std::to_string(v));
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (d >= static_cast<double>(lo) && d <= static_cast<double>(hi) && std::trunc(d) == d) {
                out = static_cast<T>(d);
                return true;
            }
            return ctx.Fail("expected an integer, found " + j.dump());
        }
        return ctx.Fail("expected an integer, found " + std::string(j.type_name()));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* TypeName() { return "number"; }
    static Json Write(const T& v, WriteContext&) { return v; }
    static bool Read(const Json& j, T& out, ReadContext& ctx) {
        if (!j.is_number()) return ctx.Fail("expected a number, found " + std::string(j.type_name()));
        if (!CheckMagnitudes(j, MagnitudeLimit({}), ctx)) return false;
        out = j.get<T>();
        return true;
    }
};

// A name for each value of an enumeration that data writes by name ("RoundedRect", "loop"):
//
//   template <> struct EnumNames<CurveWrap> {
//       static constexpr std::array<NamedValue<CurveWrap>, 2> names{{{CurveWrap::Clamp, "clamp"}, ...}};
//   };
template <class E>
struct NamedValue {
    E value;
    const char* name;
};
template <class E>
struct EnumNames;
template <class E>
concept HasEnumNames = requires {
    EnumNames<E>::names;
};

// Enumerations with names are written by name and read by name (or by a known integer value, for older
// data); the others are stored as their integer value.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static const char* TypeName() { return HasEnumNames<T> ? "name" : "enumeration"; }
    static Json Write(const T& v, WriteContext&) {
        if constexpr (HasEnumNames<T>)
            for (const auto& n : EnumNames<T>::names)
                if (n.value == v) return n.name;
        return static_cast<long long>(v);
    }
    static bool Read(const Json& j, T& out, ReadContext& ctx) {
        if constexpr (HasEnumNames<T>) {
            std::string known;
            for (const auto& n : EnumNames<T>::names)
                known += std::string(known.empty() ? "" : ", ") + "\"" + n.name + "\"";
            if (j.is_number_integer()) {
                for (const auto& n : EnumNames<T>::names)
                    if (static_cast<long long>(n.value) == j.get<long long>()) {
                        out = n.value;
                        return true;
                    }
                return ctx.Fail("value " + std::to_string(j.get<long long>()) + " is out of range");
            }
            if (!j.is_string())
                return ctx.Fail("expected one of " + known + ", found " + std::string(j.type_name()));
            const std::string s = j.get<std::string>();
            for (const auto& n : EnumNames<T>::names)
                if (s == n.name) {
                    out = n.value;
                    return true;
                }
            return ctx.Fail("unknown value \"" + s + "\", expected one of " + known);
        } else {
            if (!j.is_number_integer())
                return ctx.Fail("expected an integer, found " + std::string(j.type_name()));
            out = static_cast<T>(j.get<long long>());
            return true;
        }
    }
};

template <>
struct FieldCodec<std::string> {
    static const char* TypeName() { return "text"; }
    static Json Write(const std::string& v, WriteContext&) { return v; }
    static bool Read(const Json& j, std::string& out, ReadContext& ctx) {
        if (!j.is_string()) return ctx.Fail("expected a text, found " + std::string(j.type_name()));
        out = j.get<std::string>();
        return true;
    }
};

// [x, y]
template <>
struct FieldCodec<Vec2> {
    static const char* TypeName() { return "[x, y]"; }
    static Json Write(const Vec2& v, WriteContext&) { return Json::array({v.x, v.y}); }
    static bool Read(const Json& j, Vec2& out, ReadContext& ctx);
};

// [x, y] or [x, y, z]
template <>
struct FieldCodec<Vec3> {
    static const char* TypeName() { return "[x, y, z]"; }
    static Json Write(const Vec3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
    static bool Read(const Json& j, Vec3& out, ReadContext& ctx);
};

// "#rrggbb", "#rrggbbaa", or [r, g, b] / [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
    static const char* TypeName() { return "colour"; }
    static Json Write(const Color& c, WriteContext&);
    static bool Read(const Json& j, Color& out, ReadContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static const char* TypeName() { return "list"; }
    static Json Write(const std::vector<T>& v, WriteContext& w) {
        Json arr = Json::array();
        for (const auto& item : v) arr.push_back(FieldCodec<T>::Write(item, w));
        return arr;
    }
    static bool Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) return ctx.Fail("expected a list, found " + std::string(j.type_name()));
        std::vector<T> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.PushIndex(i);
            bool ok = FieldCodec<T>::Read(j[i], items[i], ctx);
            ctx.Pop();
            if (!ok) return false;
        }
        out = std::move(items);
        return true;
    }
};

// A reference to an object of the same document, written as its id. null or "" is no reference.
template <>
struct FieldCodec<Ref<Object>> {
    static const char* TypeName() { return "object reference"; }
    static Json Write(const Ref<Object>& r, WriteContext& w);
    static bool Read(const Json& j, Ref<Object>& out, ReadContext& ctx);
};

// A reference to a component of the same document, written as its id; the target must be of type T.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* TypeName() { return "component reference"; }
    static Json Write(const Ref<T>& r, WriteContext& w) {
        auto id = w.IdOf(static_cast<const Component*>(r.Get()));
        return id.empty() ? Json() : Json(id);
    }
    static bool Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            out.Reset();
            return true;
        }
        if (!j.is_string()) return ctx.Fail("expected a component id, found " + std::string(j.type_name()));
        return ctx.ReferComponent(j.get<std::string>(), [&out, &ctx](Component* c) {
            auto* t = dynamic_cast<T*>(c);
            if (!t) return false;
            out = t->template refAs<T>();
            (void)ctx;
            return true;
        });
    }
};

// --- field tables ----------------------------------------------------------------------------------------

struct FieldInfo {
    std::string key;
    std::string unit;  // "m", "deg", "s"... or empty
    std::string typeName;
    Json defaultValue;
    std::function<Json(const void* owner, WriteContext&)> write;
    std::function<bool(void* owner, const Json&, ReadContext&)> read;
};

// A method without arguments that data may call by name.
struct ActionInfo {
    std::string name;
    std::function<void(void* owner)> invoke;
};

class FieldTable {
  public:
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* Find(const std::string& key) const;
    void Add(FieldInfo info) { fields_.push_back(std::move(info)); }
    const std::vector<ActionInfo>& actions() const { return actions_; }
    const ActionInfo* FindAction(const std::string& name) const;
    void AddAction(ActionInfo info) { actions_.push_back(std::move(info)); }

    // Members in declaration order.
    Json Write(const void* owner, WriteContext& w) const;
    // Reads the keys present; absent keys keep their current value. With ctx.strictKeys an unknown key fails.
    // `ignoredKeys` are structural keys of the enclosing document ("type", "id") that are not fields.
    bool Read(void* owner, const Json& j, ReadContext& ctx,
              const std::vector<std::string>& ignoredKeys = {}) const;

  private:
    std::vector<FieldInfo> fields_;
    std::vector<ActionInfo> actions_;
};

template <class T>
class Fields {
  public:
    explicit Fields(FieldTable& table, const T* defaults) : table_(table), defaults_(defaults) {}

    template <class M>
    Fields& Field(const std::string& key, M T::*member, const std::string& unit = {}) {
        FieldInfo info;
        info.key = key;
        info.unit = unit;
        info.typeName = FieldCodec<M>::TypeName();
        if (defaults_) {
            WriteContext none;
            info.defaultValue = FieldCodec<M>::Write(defaults_->*member, none);
        }
        info.write = [member](const void* owner, WriteContext& w) {
            return FieldCodec<M>::Write(static_cast<const T*>(owner)->*member, w);
        };
        // A unit gives the field a range of its own, checked on every number the value holds.
        const double limit = unit.empty() ? 0.0 : MagnitudeLimit(unit);
        info.read = [member, limit](void* owner, const Json& j, ReadContext& ctx) {
            if (limit > 0 && !CheckMagnitudes(j, limit, ctx)) return false;
            return FieldCodec<M>::Read(j, static_cast<T*>(owner)->*member, ctx);
        };
        table_.Add(std::move(info));
        return *this;
    }

    // A method data may call by name. Base-class methods work too: the pointer converts to T's.
    Fields& Action(const std::string& name, void (T::*method)()) {
        table_.AddAction({name, [method](void* owner) { (static_cast<T*>(owner)->*method)(); }});
        return *this;
    }

  private:
    FieldTable& table_;
    const T* defaults_;
};

// The table of a reflectable type, built once.
template <Reflectable T>
const FieldTable& FieldTableOf() {
    static const FieldTable table = [] {
        FieldTable t;
        if constexpr (std::is_default_constructible_v<T>) {
            auto defaults = std::make_unique<T>();
            Fields<T> f(t, defaults.get());
            T::Reflect(f);
        } else {
            Fields<T> f(t, nullptr);
            T::Reflect(f);
        }
        return t;
    }();
    return table;
}

// Plain records nest: a reflectable member is an object of its own fields.
template <Reflectable T>
struct FieldCodec<T> {
    static const char* TypeName() { return "record"; }
    static Json Write(const T& v, WriteContext& w) { return FieldTableOf<T>().Write(&v, w); }
    static bool Read(const Json& j, T& out, ReadContext& ctx) { return FieldTableOf<T>().Read(&out, j, ctx); }
};

// A call named in data: a component of the same document and one of its type's actions, written
// {"target": "<component id>", "action": "OnClickPlay"}. Loading fails when the target's type has no such
// action.
struct ActionCall {
    Ref<Component> target;
    std::string action;

    // Calls the action on the target. False (and nothing happens) when the target is gone or its type has no
    // such action.
    bool Invoke() const;
};

template <>
struct FieldCodec<ActionCall> {
    static const char* TypeName() { return "action call"; }
    static Json Write(const ActionCall& call, WriteContext& w);
    static bool Read(const Json& j, ActionCall& out, ReadContext& ctx);
};

// Records to and from JSON text, members in declaration order.
template <Reflectable T>
Json ToJson(const T& record) {
    WriteContext w;
    return FieldTableOf<T>().Write(&record, w);
}

// Parses a record; on failure `out` is untouched and the error names the place. Unknown keys are tolerated.
template <Reflectable T>
bool FromJson(const Json& j, T& out, ReadContext& ctx) {
    T copy = out;
    ctx.strictKeys = false;
    if (!FieldTableOf<T>().Read(&copy, j, ctx)) return false;
    out = std::move(copy);
    return true;
}

}  // namespace qv
