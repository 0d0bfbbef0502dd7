// One animated number of an object: a transform axis, the active flag, or a numeric field of one of its
// components reached through the component's reflection table. Parsed from a track's property text.
#pragma once

#include <string>

#include "engine/handle.h"
#include "engine/reflection.h"

namespace qv {

class Object;
class Component;

class AnimatedProperty {
  public:
    enum class Kind { Position, Rotation, Scale, Active, Field };

    // Parses `property` and checks it against the component registry. On failure `problem` says why.
    static bool Parse(const std::string& property, AnimatedProperty& out, std::string& problem);

    // Finds the component on `target`; false (with `problem`) when the object lacks it.
    bool Bind(Object& target, std::string& problem);
    // Writes `value` (a curve's value; stepped properties get the stepped one). False when the target is
    // gone or the field refused the value.
    bool Apply(float value);
    // On/off and whole-number properties take the last key passed instead of an interpolated value.
    bool stepped() const { return stepped_; }

  private:
    Kind kind_ = Kind::Position;
    int axis_ = -1;  // 0..3 for x y z / r g b a, -1 for the whole value
    std::string typeName_;
    const FieldInfo* field_ = nullptr;
    bool stepped_ = false;
    Ref<Object> object_;
    Ref<Component> component_;
};

}  // namespace qv
