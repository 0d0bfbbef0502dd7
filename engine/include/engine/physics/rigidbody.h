// A rigid body: the object (and the colliders on it and below it) moved by the physics world of its scene.
// The body is created from the object's world pose when the component is created, disabled while the
// component or its object is, and removed when the component is destroyed. A script that moves the object's
// transform teleports the body before the next step (velocity kept). Angles are degrees, counter-clockwise.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/physics/physics_material.h"
#include "engine/reflection.h"

class b2Body;

namespace qv {

class Collider;
class PhysicsWorld;

enum class RigidbodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
// Force: continuous, applied during the next step only. Impulse: a change of momentum at once.
enum class ForceMode { Force = 0, Impulse = 1 };

class Rigidbody : public Component {
  public:
    RigidbodyType bodyType = RigidbodyType::Dynamic;
    bool simulated = true;    // false: the body is out of the simulation (no contacts, no motion)
    bool useAutoMass = true;  // mass from the colliders' densities; otherwise `mass`
    float mass = 1.0f;        // kg, used when useAutoMass is false
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;  // 1/s
    float angularDamping = 0.05f;
    bool fixedRotation = false;
    bool useCustomCenterOfMass = false;
    Vec2 centerOfMass;    // m, in the object's local frame; used when useCustomCenterOfMass
    bool bullet = false;  // continuous collision against dynamic bodies too
    bool allowSleep = true;
    Vec2 initialVelocity;                 // m/s at creation
    float initialAngularVelocity = 0.0f;  // deg/s at creation

    template <class F>
    static void Reflect(F& f) {
        f.Field("bodyType", &Rigidbody::bodyType);
        f.Field("simulated", &Rigidbody::simulated);
        f.Field("useAutoMass", &Rigidbody::useAutoMass);
        f.Field("mass", &Rigidbody::mass, "kg");
        f.Field("gravityScale", &Rigidbody::gravityScale);
        f.Field("linearDamping", &Rigidbody::linearDamping, "1/s");
        f.Field("angularDamping", &Rigidbody::angularDamping, "1/s");
        f.Field("fixedRotation", &Rigidbody::fixedRotation);
        f.Field("useCustomCenterOfMass", &Rigidbody::useCustomCenterOfMass);
        f.Field("centerOfMass", &Rigidbody::centerOfMass, "m");
        f.Field("bullet", &Rigidbody::bullet);
        f.Field("allowSleep", &Rigidbody::allowSleep);
        f.Field("initialVelocity", &Rigidbody::initialVelocity, "m/s");
        f.Field("initialAngularVelocity", &Rigidbody::initialAngularVelocity, "deg/s");
    }

    Rigidbody() = default;
    ~Rigidbody() override;

    // --- state -------------------------------------------------------------------------------------------
    bool hasBody() const { return body_ != nullptr; }
    PhysicsWorld* world() const { return world_; }
    Vec2 position() const;            // m, the body's origin (the object's position)
    void SetPosition(Vec2 position);  // teleport, velocity kept; the object follows at once
    float rotation() const;           // deg, counter-clockwise, not wrapped
    void SetRotation(float degrees);
    Vec2 velocity() const;  // m/s
    void SetVelocity(Vec2 velocity);
    float angularVelocity() const;  // deg/s, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);
    Vec2 GetPointVelocity(Vec2 worldPoint) const;
    Vec2 worldCenterOfMass() const;
    float GetMass() const;     // kg, as simulated
    float GetInertia() const;  // kg·m² about the centre of mass

    // --- forces ------------------------------------------------------------------------------------------
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);  // N (or N·s), at the centre of mass
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode::Impulse); }
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);  // N·m (or N·m·s), counter-clockwise
    // Kinematic moves: the body travels to the target during the next step (with the velocity that takes),
    // pushing what is in the way; its velocity is restored after that step.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    // --- settings applied at once ------------------------------------------------------------------------
    void SetBodyType(RigidbodyType type);
    void SetSimulated(bool value);
    void SetMass(float kg);  // switches useAutoMass off
    void SetUseAutoMass(bool value);
    void SetCenterOfMass(Vec2 localPoint);  // switches useCustomCenterOfMass on
    void SetGravityScale(float scale);
    void SetDamping(float linear, float angular);
    void SetFixedRotation(bool value);
    void SetBullet(bool value);
    // Gives every collider of this body the material (and updates touching contacts).
    void SetMaterial(const PhysicsMaterial& material);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    const std::vector<Collider*>& colliders() const { return colliders_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnSceneChanged(Scene& from, Scene& to) override;

    // Bridge internals (src/physics).
    b2Body* body() const { return body_; }
    void PreStep(float dt);
    // After a step: the velocity a kinematic move lent the body is given back, and the object takes the
    // body's pose (or keeps it for WritePendingPose).
    void PostStep(bool putOffPose = false);
    void WritePendingPose();
    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);
    void UpdateMass();
    int registryIndex = -1;
    bool posePending = false;

  private:
    void CreateBody(PhysicsWorld& world, bool fromObject);
    // Removes the body; colliders that are still alive find a new home when `rehome` is set.
    void DestroyBody(bool rehome);
    void AdoptColliders();
    void TeleportToObject();
    void MarkSynced();

    b2Body* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    std::vector<Collider*> colliders_;
    bool hasChildColliders_ = false;
    uint64_t syncedVersion_ = 0;
    Vec3 builtScale_{1, 1, 1};
    bool moveQueued_ = false, rotateQueued_ = false;
    Vec2 moveTarget_;
    float rotateTarget_ = 0.0f;
    bool restoreVelocity_ = false;
    Vec2 savedVelocity_;
    float savedAngular_ = 0.0f;
    Vec2 pendingPosition_;
    float pendingAngle_ = 0.0f;  // rad
};

}  // namespace qv
