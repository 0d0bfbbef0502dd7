/*
 * Keeps a Box2D body and its object's transform in step, and holds the list of colliders whose
 * fixtures sit on that body. Before a step, PreStep carries outside changes of the transform into
 * the body and turns queued moves into velocities; afterwards PostStep writes the body's pose
 * back, at once or later through WritePendingPose. A pose written from the body ends in
 * MarkSynced, so a version differing from syncedVersion_ means the transform was changed from
 * elsewhere. Settings are stored even without a body, and CreateBody reads them. Angles are
 * degrees outside and radians in Box2D.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "physics_internal.h"

namespace qv {
namespace {

b2BodyType ToB2(RigidbodyType t) {
    switch (t) {
        case RigidbodyType::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// Writes the body's pose into a root object's transform, or through the parent for a child.
void WritePose(Object& o, b2Vec2 p, float radians) {
    float deg = radians * kRadToDeg;
    if (!o.parent()) {
        // Each write bumps the transform version of the whole subtree: a body that is awake but has not
        // moved (resting, or just woken) leaves its object alone.
        const Transform& t = o.local();
        if (t.position.x != p.x || t.position.y != p.y) o.SetLocalPosition({p.x, p.y, t.position.z});
        if (t.rotation.z != deg) o.SetLocalRotation({t.rotation.x, t.rotation.y, deg});
    } else {
        o.SetPosition({p.x, p.y, o.position().z});
        o.SetAngle(deg);
    }
}

}  // namespace

Rigidbody::~Rigidbody() {
    DestroyBody(false);
}

void Rigidbody::OnCreated() {
    if (PhysicsWorld* w = object().scene().physics()) {
        CreateBody(*w, true);
        AdoptColliders();
    }
}

void Rigidbody::OnEnabled() {
    if (!body_) return;
    // Moved while the body is still disabled, so its contacts start out from the new place rather
    // than the old.
    if (object().transformVersion() != syncedVersion_) TeleportToObject();
    body_->SetEnabled(simulated);
}

void Rigidbody::OnDisabled() {
    if (body_) body_->SetEnabled(false);
}

void Rigidbody::OnDestroyed() {
    // Colliders that outlive this component, such as those on child objects, are attached anew.
    DestroyBody(true);
}

void Rigidbody::OnSceneChanged(Scene& /*from*/, Scene& to) {
    // Re-homes the body into the target world keeping its motion; its colliders come along.
    b2Vec2 v(0, 0);
    float w = 0.0f;
    bool awake = true;
    if (body_) {
        v = body_->GetLinearVelocity();
        w = body_->GetAngularVelocity();
        awake = body_->IsAwake();
    }
    // Copied because DestroyBody empties colliders_; the motion above has to be read before it for
    // the same reason.
    std::vector<Collider*> moved = colliders_;
    DestroyBody(false);
    PhysicsWorld* target = to.physics();
    if (!target) return;
    CreateBody(*target, true);
    body_->SetLinearVelocity(v);
    body_->SetAngularVelocity(w);
    // Comes after the velocities: Box2D wakes a body given a non-zero velocity, and putting it to
    // sleep zeroes them.
    body_->SetAwake(awake);
    for (Collider* c : moved)
        if (!c->isDestroyed() && c->isActiveAndEnabled()) AttachCollider(*c);
    AdoptColliders();
    // CreateBody leaves the new body disabled, and this component may be enabled already.
    if (isActiveAndEnabled()) body_->SetEnabled(simulated);
}

void Rigidbody::CreateBody(PhysicsWorld& world, bool fromObject) {
    (void)fromObject;
    b2BodyDef def;
    def.type = ToB2(bodyType);
    Vec3 p = object().position();
    float angle = object().angle();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kPhysicsWorldLimit ||
        std::fabs(p.y) > kPhysicsWorldLimit || !std::isfinite(angle)) {
        // Only a hierarchy of huge scales gets here (loaded values are checked); the body starts at the
        // origin rather than take the whole world down with it.
        Log::Error("Rigidbody on '" + object().name() +
                   "': its place is beyond the physics' reach; it starts at 0, 0");
        p = {};
        angle = 0.0f;
    }
    def.position.Set(p.x, p.y);
    def.angle = angle * kDegToRad;
    def.linearVelocity = qv::ToB2(initialVelocity);
    def.angularVelocity = initialAngularVelocity * kDegToRad;
    def.linearDamping = linearDamping;
    def.angularDamping = angularDamping;
    def.gravityScale = gravityScale;
    def.fixedRotation = fixedRotation;
    def.bullet = bullet;
    def.allowSleep = allowSleep;
    def.enabled = false;  // until OnEnabled
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    world_ = &world;
    body_ = world.impl().world.CreateBody(&def);
    world.impl().AddBody(*this);
    builtScale_ = object().lossyScale();
    MarkSynced();
    UpdateMass();
}

void Rigidbody::DestroyBody(bool rehome) {
    if (!body_) return;
    std::vector<Collider*> orphans = colliders_;
    // Fixtures go before the body, since Box2D frees a body's remaining fixtures with it and the
    // colliders would keep dangling pointers.
    for (Collider* c : orphans) c->DestroyFixtures();
    colliders_.clear();
    hasChildColliders_ = false;
    if (world_) {
        world_->impl().RemoveBody(*this);
        world_->impl().world.DestroyBody(body_);
    }
    body_ = nullptr;
    world_ = nullptr;
    if (rehome)
        for (Collider* c : orphans)
            if (!c->isDestroyed() && c->isActiveAndEnabled()) c->Attach();
}

void Rigidbody::AdoptColliders() {
    // Colliders below that were static (or on a farther body) before this body existed.
    std::vector<Collider*> found;
    object().GetComponentsInChildren(found);
    for (Collider* c : found) {
        // Skips colliders already here, those not attached at all and, next, those whose lookup
        // through the parents finds another Rigidbody, as below a child with its own body.
        if (c->attachedRigidbody() == this || !c->isAttached()) continue;
        if (c->object().GetComponentInParent<Rigidbody>() != this) continue;
        c->Detach();
        AttachCollider(*c);
    }
}

void Rigidbody::AttachCollider(Collider& c) {
    if (!body_) return;
    c.BuildOn(body_, this);
    // A collider attached again is built again but listed once. The mass is updated last because
    // it is summed from the fixtures.
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
    hasChildColliders_ = hasChildColliders_ || &c.object() != &object();
    UpdateMass();
}

void Rigidbody::DetachCollider(Collider& c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), &c);
    if (it == colliders_.end()) return;
    colliders_.erase(it);
    // Worked out afresh, as the one removed may have been the last on another object. Its fixtures
    // aren't destroyed here; UpdateMass counts whatever is still on the body.
    hasChildColliders_ = std::any_of(colliders_.begin(), colliders_.end(),
                                     [this](Collider* x) { return &x->object() != &object(); });
    UpdateMass();
}

void Rigidbody::UpdateMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();  // from the fixtures' densities
    if (useAutoMass && !useCustomCenterOfMass && body_->GetMass() > 0.0f && body_->GetInertia() > 0.0f)
        return;
    b2MassData md;
    body_->GetMassData(&md);
    float autoMass = md.mass;
    // Inertia about the centre, kept proportional when the mass is set by hand.
    float centreI = md.I - md.mass * b2Dot(md.center, md.center);
    // Box2D gives the inertia about the body's origin, hence the shift by mass times squared
    // distance, added back below. Mass 2 at 3, 0 with inertia 20 has 2 about its centre; a
    // hand-set mass of 4 makes that 4, and md.I becomes 4 + 4 * 9 = 40. A hand-set mass of zero or
    // less leaves the automatic one in place.
    if (!useAutoMass && mass > 0.0f) {
        centreI = autoMass > 0.0f ? centreI * (mass / autoMass) : 0.0f;
        md.mass = mass;
    }
    if (useCustomCenterOfMass) {
        // Bodies have no scale, so the local offset is scaled here: 1, 0 at scale 2 becomes 2, 0.
        Vec3 s = object().lossyScale();
        md.center.Set(centerOfMass.x * s.x, centerOfMass.y * s.y);
    }
    if (md.mass <= 0.0f) md.mass = 1.0f;
    if (centreI <= 0.0f) centreI = md.mass * 0.1f;  // no area (edges only): a small disc's inertia
    md.I = centreI + md.mass * b2Dot(md.center, md.center);
    // Box2D ignores the inertia given to a body with fixed rotation, so the fallback above can't
    // make it turn.
    body_->SetMassData(&md);
}

// Has to follow each write of the pose; otherwise the next PreStep would take it for an outside
// move, teleport the body and wake it. Child colliders' transforms change version along with the
// object's, so they are told as well.
void Rigidbody::MarkSynced() {
    syncedVersion_ = object().transformVersion();
    if (hasChildColliders_)
        for (Collider* c : colliders_)
            if (&c->object() != &object()) c->MarkPoseSeen();
}

// Needs a body; the callers check. Only a change of scale rebuilds fixtures, since position and
// angle are the body's own.
void Rigidbody::TeleportToObject() {
    Vec3 p = object().position();
    body_->SetTransform(b2Vec2(p.x, p.y), object().angle() * kDegToRad);
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    Vec3 s = object().lossyScale();
    if (!(s == builtScale_)) {
        builtScale_ = s;
        std::vector<Collider*> list = colliders_;
        for (Collider* c : list) c->Rebuild();
    }
    MarkSynced();
}

void Rigidbody::PreStep(float dt) {
    if (!body_) return;
    // Comes first, because the velocity for a queued move is worked out from the body's position.
    if (object().transformVersion() != syncedVersion_) TeleportToObject();
    if (hasChildColliders_)
        for (Collider* c : colliders_) c->CheckLocalPose();
    for (Collider* c : colliders_) c->CheckLayer();
    if ((moveQueued_ || rotateQueued_) && dt > 0.0f) {
        // A move is a velocity that covers the distance in one step, so contacts see the body
        // moving: from x 1 to 2 in 0.02 s takes 50. The real velocities are put aside for
        // PostStep.
        savedVelocity_ = FromB2(body_->GetLinearVelocity());
        savedAngular_ = body_->GetAngularVelocity();
        restoreVelocity_ = true;
        if (moveQueued_)
            body_->SetLinearVelocity(qv::ToB2((moveTarget_ - FromB2(body_->GetPosition())) / dt));
        if (rotateQueued_) body_->SetAngularVelocity((rotateTarget_ * kDegToRad - body_->GetAngle()) / dt);
        body_->SetAwake(true);
    }
    moveQueued_ = rotateQueued_ = false;
}

void Rigidbody::PostStep(bool putOffPose) {
    if (!body_) return;
    if (restoreVelocity_) {
        restoreVelocity_ = false;
        body_->SetLinearVelocity(qv::ToB2(savedVelocity_));
        body_->SetAngularVelocity(savedAngular_);
    }
    if (!body_->IsAwake() || !body_->IsEnabled() || body_->GetType() == b2_staticBody) return;
    if (putOffPose) {
        pendingPosition_ = FromB2(body_->GetPosition());
        pendingAngle_ = body_->GetAngle();
        // Listed once however many steps pass before the write; the latest pose replaces the
        // earlier ones.
        if (!posePending) {
            posePending = true;
            world_->impl().pendingPoses.push_back(this);
        }
        return;
    }
    WritePose(object(), body_->GetPosition(), body_->GetAngle());
    MarkSynced();
}

void Rigidbody::WritePendingPose() {
    if (!posePending) return;
    posePending = false;
    WritePose(object(), qv::ToB2(pendingPosition_), pendingAngle_);
    MarkSynced();
}

// --- state ----------------------------------------------------------------------------------------------

Vec2 Rigidbody::position() const {
    return body_ ? FromB2(body_->GetPosition()) : object().position().xy();
}

void Rigidbody::SetPosition(Vec2 p) {
    if (!body_) {
        object().SetPosition({p.x, p.y, object().position().z});
        return;
    }
    body_->SetTransform(qv::ToB2(p), body_->GetAngle());
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    WritePose(object(), body_->GetPosition(), body_->GetAngle());
    MarkSynced();
}

float Rigidbody::rotation() const {
    return body_ ? body_->GetAngle() * kRadToDeg : object().angle();
}

void Rigidbody::SetRotation(float degrees) {
    if (!body_) {
        object().SetAngle(degrees);
        return;
    }
    body_->SetTransform(body_->GetPosition(), degrees * kDegToRad);
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    WritePose(object(), body_->GetPosition(), body_->GetAngle());
    MarkSynced();
}

Vec2 Rigidbody::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : Vec2{};
}

void Rigidbody::SetVelocity(Vec2 v) {
    if (body_) body_->SetLinearVelocity(qv::ToB2(v));
}

float Rigidbody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void Rigidbody::SetAngularVelocity(float dps) {
    if (body_) body_->SetAngularVelocity(dps * kDegToRad);
}

Vec2 Rigidbody::GetPointVelocity(Vec2 p) const {
    return body_ ? FromB2(body_->GetLinearVelocityFromWorldPoint(qv::ToB2(p))) : Vec2{};
}

Vec2 Rigidbody::worldCenterOfMass() const {
    return body_ ? FromB2(body_->GetWorldCenter()) : object().position().xy();
}

float Rigidbody::GetMass() const {
    return body_ ? body_->GetMass() : 0.0f;
}

float Rigidbody::GetInertia() const {
    if (!body_) return 0.0f;
    // The same shift as in UpdateMass: inertia 20, mass 2 and a centre at 3, 0 give 2.
    b2Vec2 c = body_->GetLocalCenter();
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

// --- forces ---------------------------------------------------------------------------------------------

void Rigidbody::AddForce(Vec2 f, ForceMode mode) {
    if (!body_) return;
    // Box2D accumulates forces until the end of the next step and then clears them: "continuous for one
    // step" as the design asks.
    if (mode == ForceMode::Force)
        body_->ApplyForceToCenter(qv::ToB2(f), true);
    else
        body_->ApplyLinearImpulseToCenter(qv::ToB2(f), true);
}

void Rigidbody::AddForceAtPosition(Vec2 f, Vec2 p, ForceMode mode) {
    if (!body_) return;
    // Off the centre of mass this also turns the body. A force acts over the step, an impulse
    // changes the velocity at once; true wakes a sleeping body.
    if (mode == ForceMode::Force)
        body_->ApplyForce(qv::ToB2(f), qv::ToB2(p), true);
    else
        body_->ApplyLinearImpulse(qv::ToB2(f), qv::ToB2(p), true);
}

void Rigidbody::AddTorque(float t, ForceMode mode) {
    if (!body_) return;
    if (mode == ForceMode::Force)
        body_->ApplyTorque(t, true);
    else
        body_->ApplyAngularImpulse(t, true);
}

// Only notes the target; PreStep acts on it, and a second call before that replaces the first.
void Rigidbody::MovePosition(Vec2 p) {
    moveQueued_ = true;
    moveTarget_ = p;
}

void Rigidbody::MoveRotation(float degrees) {
    // The turn is the plain difference, with no wrapping: from 350 to 10 degrees goes back by 340.
    rotateQueued_ = true;
    rotateTarget_ = degrees;
}

// --- settings -------------------------------------------------------------------------------------------

void Rigidbody::SetBodyType(RigidbodyType t) {
    bodyType = t;
    if (!body_) return;
    body_->SetType(ToB2(t));
    // SetType makes Box2D work the mass out from the fixtures again, so one set by hand has to be
    // put back.
    UpdateMass();
}

void Rigidbody::SetSimulated(bool v) {
    simulated = v;
    if (body_ && isActiveAndEnabled()) {
        if (v && object().transformVersion() != syncedVersion_) TeleportToObject();
        body_->SetEnabled(v);
    }
}

void Rigidbody::SetMass(float kg) {
    mass = kg;
    useAutoMass = false;
    UpdateMass();
}

void Rigidbody::SetUseAutoMass(bool v) {
    useAutoMass = v;
    UpdateMass();
}

void Rigidbody::SetCenterOfMass(Vec2 p) {
    centerOfMass = p;
    useCustomCenterOfMass = true;
    UpdateMass();
}

void Rigidbody::SetGravityScale(float s) {
    gravityScale = s;
    if (body_) body_->SetGravityScale(s);
}

void Rigidbody::SetDamping(float linear, float angular) {
    linearDamping = linear;
    angularDamping = angular;
    if (body_) {
        body_->SetLinearDamping(linear);
        body_->SetAngularDamping(angular);
    }
}

void Rigidbody::SetFixedRotation(bool v) {
    fixedRotation = v;
    if (body_) body_->SetFixedRotation(v);
    // Box2D resets the mass data when this flag changes, which would lose a hand-set mass or
    // centre.
    UpdateMass();
}

void Rigidbody::SetBullet(bool v) {
    bullet = v;
    if (body_) body_->SetBullet(v);
}

void Rigidbody::SetMaterial(const PhysicsMaterial& m) {
    for (Collider* c : colliders_) c->SetMaterial(m);
}

bool Rigidbody::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody::Sleep() {
    // Box2D also zeroes the velocities and clears the forces of a body put to sleep.
    if (body_) body_->SetAwake(false);
}

}  // namespace qv
