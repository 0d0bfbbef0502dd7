/*
 * Turns a track's property text into something a curve value can be written to. Parse settles what
 * kind of property it is, which axis or channel it touches and whether it steps; Bind then ties it
 * to one object and, for a component field, to that object's component; Apply writes a value, once
 * per sample. The calls must come in that order, because Apply relies on the kind and field from
 * Parse and on the handles from Bind. The handles are looked up again at every write, so a target
 * that has gone makes Apply return false.
 */
#include "animated_property.h"

#include <cmath>
#include <typeinfo>

#include "engine/component_registry.h"
#include "engine/object.h"

namespace qv {
namespace {

// The position of the single letter `s` within `letters`, so "y" in "xyz" gives 1. Empty or longer
// text gives -1, which Parse takes as a missing or wrong axis.
int AxisOf(const std::string& s, const char* letters) {
    if (s.size() != 1) return -1;
    for (int i = 0; letters[i]; ++i)
        if (s[0] == letters[i]) return i;
    return -1;
}

bool IsNumberField(const std::string& type) {
    return type == "number" || type == "integer" || type == "bool";
}

}  // namespace

bool AnimatedProperty::Parse(const std::string& property, AnimatedProperty& out, std::string& problem) {
    // Starts from a blank property, so a reused `out` keeps no axis, field or handle from an
    // earlier parse.
    out = AnimatedProperty();
    // Without a dot, substr(0, npos) makes `head` the whole text and `rest` stays empty.
    const size_t dot = property.find('.');
    const std::string head = property.substr(0, dot);
    const std::string rest = dot == std::string::npos ? "" : property.substr(dot + 1);

    // These three names are tested before the component registry, so they always mean the
    // transform.
    if (head == "position" || head == "rotation" || head == "scale") {
        out.kind_ = head == "position" ? Kind::Position : head == "rotation" ? Kind::Rotation : Kind::Scale;
        out.axis_ = AxisOf(rest, "xyz");
        if (out.axis_ < 0) {
            problem =
                "property '" + property + "' needs an axis: " + head + ".x, " + head + ".y or " + head + ".z";
            return false;
        }
        return true;
    }
    // Compares the whole text, not `head`: "active.x" goes on to the component lookup below.
    if (property == "active") {
        out.kind_ = Kind::Active;
        out.stepped_ = true;
        return true;
    }

    // "Type.field" or "Type.field.axis"
    const size_t dot2 = rest.find('.');
    // For "Image.color.a", `head` is "Image", `fieldName` is "color" and `part` is "a".
    const std::string fieldName = rest.substr(0, dot2);
    const std::string part = dot2 == std::string::npos ? "" : rest.substr(dot2 + 1);
    if (head.empty() || fieldName.empty()) {
        problem = "unknown property '" + property +
                  "'; expected position.x, rotation.z, scale.y, active or Component.field";
        return false;
    }
    const ComponentType* type = ComponentRegistry::Global().Find(head);
    if (!type) {
        problem = "property '" + property + "' names an unknown component type '" + head + "'";
        return false;
    }
    const FieldInfo* field = type->fields->Find(fieldName);
    if (!field) {
        problem = "component type '" + head + "' has no field '" + fieldName + "'";
        return false;
    }
    out.kind_ = Kind::Field;
    out.typeName_ = head;
    out.field_ = field;
    const std::string& ft = field->typeName;
    // A plain number takes no axis. With one, as in "Type.size.x", it falls through with axis_
    // still -1 and is refused at the end.
    if (IsNumberField(ft) && part.empty()) {
        // Integers and bools hold each key's value until the next one; only "number" fields
        // interpolate.
        out.stepped_ = ft != "number";
        return true;
    }
    if (ft == "colour") out.axis_ = AxisOf(part, "rgba");
    if (ft == "[x, y]") out.axis_ = AxisOf(part, "xy");
    if (ft == "[x, y, z]") out.axis_ = AxisOf(part, "xyz");
    // Only a colour or vector with a valid letter has set axis_ by now. Every other case gets the
    // message below, worded for its field type.
    if (out.axis_ >= 0) return true;
    problem = "field '" + fieldName + "' of '" + head + "' is " + ft + "; " +
              (ft == "colour" ? "animate one channel: " + head + "." + fieldName + ".a"
               : ft[0] == '[' ? "animate one axis: " + head + "." + fieldName + ".x"
                              : std::string("only numbers, integers, on/off, colours and vectors animate"));
    return false;
}

bool AnimatedProperty::Bind(Object& target, std::string& problem) {
    // Set for every kind, since Apply checks the object first even when it writes to a component.
    object_ = target.ref();
    component_.Reset();
    if (kind_ != Kind::Field) return true;
    for (auto& c : target.components()) {
        if (c->isDestroyed()) continue;
        const Component& component = *c;
        // typeid on a reference gives the component's dynamic type, not Component itself. The
        // first live component with the parsed type name is the one bound.
        const ComponentType* type = ComponentRegistry::Global().Find(typeid(component));
        if (type && type->name == typeName_) {
            component_ = c->ref();
            return true;
        }
    }
    problem = "object '" + target.name() + "' has no " + typeName_ + " component";
    return false;
}

bool AnimatedProperty::Apply(float value) {
    Object* o = object_.Get();
    if (!o) return false;
    switch (kind_) {
        case Kind::Position:
        case Kind::Rotation:
        case Kind::Scale: {
            const Transform& t = o->local();
            Vec3 v = kind_ == Kind::Position ? t.position : kind_ == Kind::Rotation ? t.rotation : t.scale;
            float* axis = axis_ == 0 ? &v.x : axis_ == 1 ? &v.y : &v.z;
            // An unchanged axis counts as success but skips the setter. The comparison is exact,
            // so any difference at all is written.
            if (*axis == value) return true;
            *axis = value;
            if (kind_ == Kind::Position) o->SetLocalPosition(v);
            if (kind_ == Kind::Rotation) o->SetLocalRotation(v);
            if (kind_ == Kind::Scale) o->SetLocalScale(v);
            return true;
        }
        case Kind::Active: {
            // The curve value is read as a flag with its threshold at one half: 1 is on, 0 and 0.5
            // are off.
            bool on = value > 0.5f;
            if (o->activeSelf() != on) o->SetActive(on);
            return true;
        }
        case Kind::Field:
            break;
    }

    // Fields go through their reflection table as JSON: the one access every component type offers. The
    // cost (a small JSON value per track per frame) is fine for the few interface tracks that use it.
    Component* c = component_.Get();
    // The component can go while its object lives on, so it has its own check.
    if (!c || !field_) return false;
    const std::string& ft = field_->typeName;
    Json j;
    if (ft == "number") {
        j = value;
    } else if (ft == "integer") {
        // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3.
        j = static_cast<long long>(std::lround(value));
    } else if (ft == "bool") {
        j = value > 0.5f;
    } else {
        WriteContext w;
        // Reads the current value first, so that only one channel or axis changes and the others
        // keep what other tracks or code gave them.
        j = field_->write(c, w);
        if (ft == "colour") {
            // Written as "#rrggbbaa"; written back as numbers so the animated channel keeps its precision.
            Color colour;
            ReadContext parse;
            if (!FieldCodec<Color>::Read(j, colour, parse)) return false;
            float* channel = axis_ == 0   ? &colour.r
                             : axis_ == 1 ? &colour.g
                             : axis_ == 2 ? &colour.b
                                          : &colour.a;
            *channel = value;
            j = Json::array({colour.r, colour.g, colour.b, colour.a});
        } else {
            // Refuses a value that does not have the element the axis names, before indexing into
            // it.
            if (!j.is_array() || axis_ >= static_cast<int>(j.size())) return false;
            j[static_cast<size_t>(axis_)] = value;
        }
    }
    ReadContext ctx;
    return field_->read(c, j, ctx);
}

}  // namespace qv
