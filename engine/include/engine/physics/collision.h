// What a collision callback receives. Valid during the callback only; copy what you keep.
#pragma once

#include <array>

#include "engine/math.h"

namespace qv {

class Collider;
class Rigidbody;
class Object;

struct ContactPoint {
    Vec2 point;                  // world, m
    Vec2 normal;                 // unit, from the other collider towards this one
    float separation = 0.0f;     // m, negative when overlapping
    float normalImpulse = 0.0f;  // N·s, from the step that produced the report
    float tangentImpulse = 0.0f;
};

struct Collision {
    Collider* collider = nullptr;     // the other collider: read its object's tag and layer through it
    Collider* ownCollider = nullptr;  // the collider of this side
    Rigidbody* rigidbody = nullptr;   // the other collider's body, or nullptr for a static collider
    Vec2 relativeVelocity;            // m/s, this side's velocity minus the other's at the first contact point
    int contactCount = 0;             // 0 on exit
    std::array<ContactPoint, 2> contacts{};

    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
    // The other collider's object.
    Object& object() const;
};

}  // namespace qv
