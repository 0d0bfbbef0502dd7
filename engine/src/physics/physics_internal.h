// The Box2D side of the bridge, shared by the sources of src/physics only.
#pragma once

#include <box2d/box2d.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"

namespace qv {

class Rigidbody;
class Joint;

// Ten thousand kilometres: far beyond any map, still well inside what Box2D's float arithmetic survives.
constexpr float kPhysicsWorldLimit = 1e7f;

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
inline Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// A begin or end report buffered during (or between) steps. Held by handles: the colliders may be gone by
// the time it is delivered.
struct PhysicsEvent {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    Kind kind;
    Ref<Collider> a, b;
    Collision data;  // from a's side (collider = b); contact data for CollisionEnter
};

// Contact data of a touching contact, from A's side.
void FillCollision(b2Contact& contact, Collider& a, Collider& b, Collision& out);
// The same report seen from the other side.
Collision Mirror(const Collision& fromA, Collider& a);

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter, b2DestructionListener {
    explicit Impl(PhysicsWorld& owner);
    ~Impl() override;

    // b2ContactListener (inside the step, world locked: buffer only).
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    // b2ContactFilter: the layer matrix.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    // b2DestructionListener.
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddStatic(Collider& collider);
    void RemoveStatic(Collider& collider);
    void QueueJoint(Joint& joint);
    // Whether some body's object lies below another body's object: writing the outer pose moves the inner
    // object, so such a world writes every pose after every step.
    bool NestedBodies() const;
    // Writes the poses the bodies took in steps whose writing was put off.
    void WritePendingPoses();
    void Deliver();
    void DeliverSide(int kind, Collider& self, Collider& other, const Collision* data);
    // Whether a component on the objects a report to this collider goes to overrides OnCollisionStay;
    // found once per delivery.
    bool HasStayListener(Collider& collider);

    PhysicsWorld& owner;
    b2World world;
    b2Body* ground = nullptr;  // static body at the origin, the "world" end of joints
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> statics;
    std::vector<Rigidbody*> pendingPoses;
    std::vector<Ref<Joint>> pendingJoints;
    std::vector<PhysicsEvent> events;
    std::vector<PhysicsEvent> delivering;
    struct Stay {
        Collider* a;
        Collider* b;
        bool toA, toB;  // the sides that have a listener
        Collision data;
    };
    std::vector<Stay> stays;
    std::vector<Component*> scratch;
    bool inStep = false;
    bool inDelivery = false;
    mutable uint32_t queryStamp = 0;
    uint64_t deliveryStamp = 0;
    // Touching contacts per collider pair: a chain or a split polygon touches through several fixtures,
    // yet enter and exit are reported once per pair.
    struct PairHash {
        size_t operator()(const std::pair<Collider*, Collider*>& p) const {
            return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
        }
    };
    std::unordered_map<std::pair<Collider*, Collider*>, int, PairHash> pairs;
    std::unordered_set<std::pair<Collider*, Collider*>, PairHash> staySeen;
    static std::pair<Collider*, Collider*> Key(Collider* a, Collider* b) {
        return a < b ? std::pair{a, b} : std::pair{b, a};
    }
};

}  // namespace qv
