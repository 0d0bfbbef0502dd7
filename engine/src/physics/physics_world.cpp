/*
 * Steps the Box2D world of one scene and turns its contacts into callbacks on components. A step
 * brings script moves to the bodies, builds queued joints, runs Box2D, takes the new poses back
 * and then delivers the reports. Contact listeners run while Box2D is locked, so they only buffer
 * events; Deliver calls the components afterwards, when they may destroy bodies or colliders.
 * Fixtures and joints carry a pointer to their component as user data, which is how Box2D's
 * callbacks and the spatial queries find their way back.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "physics_internal.h"

namespace qv {

Object& Collision::object() const {
    return collider->object();
}

// --- contact data ----------------------------------------------------------------------------------------

void FillCollision(b2Contact& contact, Collider& a, Collider& b, Collision& out) {
    // The collider a must belong to the contact's fixture A, since the signs of the normal and of
    // the relative velocity rest on that order.
    out.collider = &b;
    out.ownCollider = &a;
    out.rigidbody = b.attachedRigidbody();
    const b2Manifold* m = contact.GetManifold();
    out.contactCount = m->pointCount;
    b2WorldManifold wm;
    contact.GetWorldManifold(&wm);
    // Box2D's normal points from A to B; a report to A points from the other (B) towards A.
    Vec2 normal = -FromB2(wm.normal);
    for (int i = 0; i < m->pointCount; ++i) {
        auto& c = out.contacts[static_cast<size_t>(i)];
        c.point = FromB2(wm.points[i]);
        c.normal = normal;
        c.separation = wm.separations[i];
        c.normalImpulse = m->points[i].normalImpulse;
        c.tangentImpulse = m->points[i].tangentImpulse;
    }
    b2Body* ba = contact.GetFixtureA()->GetBody();
    b2Body* bb = contact.GetFixtureB()->GetBody();
    // Without a contact point the velocities are compared at the centre of mass of body A.
    b2Vec2 p = m->pointCount > 0 ? wm.points[0] : ba->GetWorldCenter();
    // Velocity of A as seen from B, including spin at that point. A box A falling at (0, -5) on a
    // resting floor B gives (0, -5), with a normal of (0, 1).
    out.relativeVelocity =
        FromB2(ba->GetLinearVelocityFromWorldPoint(p) - bb->GetLinearVelocityFromWorldPoint(p));
}

// Here a is the collider that fromA was reported to; it becomes the other collider of the new
// report. Only directions change sign: a normal of (0, 1) becomes (0, -1), while points,
// separations and impulses hold for both sides.
Collision Mirror(const Collision& fromA, Collider& a) {
    Collision out = fromA;
    out.collider = &a;
    out.ownCollider = fromA.collider;
    out.rigidbody = a.attachedRigidbody();
    out.relativeVelocity = -fromA.relativeVelocity;
    for (int i = 0; i < out.contactCount; ++i)
        out.contacts[static_cast<size_t>(i)].normal = -out.contacts[static_cast<size_t>(i)].normal;
    return out;
}

// --- Impl ------------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    // The ground is made here directly and never enters bodies, so the step does not visit it and
    // bodyCount has to subtract it.
    b2BodyDef def;
    def.type = b2_staticBody;
    ground = world.CreateBody(&def);
}

PhysicsWorld::Impl::~Impl() {
    // The members declared after world, such as events and pairs, are destroyed before it.
    // Unhooking the listeners keeps a late report from reaching them.
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (!a || !b) return;
    // Only the first touching contact of a pair is reported. A ball rolling over two fixtures of
    // one collider counts 1 (enter), then 2 (silent); EndContact goes back to 1 (silent) and then
    // to 0 (exit).
    if (++pairs[Key(a, b)] > 1) return;
    PhysicsEvent e;
    e.a = a->refAs<Collider>();
    e.b = b->refAs<Collider>();
    if (fa->IsSensor() || fb->IsSensor()) {
        e.kind = PhysicsEvent::Kind::TriggerEnter;
    } else {
        e.kind = PhysicsEvent::Kind::CollisionEnter;
        // The contact data is copied now because the contact may be gone when the event is
        // delivered.
        FillCollision(*contact, *a, *b, e.data);
    }
    events.push_back(std::move(e));
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (!a || !b) return;
    auto it = pairs.find(Key(a, b));
    // A pair without a count has no enter to match, so no exit is reported.
    if (it == pairs.end()) return;
    if (--it->second > 0) return;
    pairs.erase(it);
    PhysicsEvent e;
    e.a = a->refAs<Collider>();
    e.b = b->refAs<Collider>();
    e.kind = (fa->IsSensor() || fb->IsSensor()) ? PhysicsEvent::Kind::TriggerExit
                                                : PhysicsEvent::Kind::CollisionExit;
    // An exit carries only the two colliders; the rigidbody is looked up at delivery and there are
    // no contact points.
    e.data.collider = b;
    e.data.ownCollider = a;
    events.push_back(std::move(e));
}

// Compares the layers cached in the colliders, not those of their objects. A fixture without a
// collider collides with everything.
bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Collider* a = ColliderOf(fa);
    const Collider* b = ColliderOf(fb);
    if (!a || !b) return true;
    return owner.layers_.Collides(a->cachedLayer, b->cachedLayer);
}

void PhysicsWorld::Impl::SayGoodbye(b2Joint* joint) {
    // Box2D calls this for joints it destroys along with a body, not for those removed through
    // DestroyJoint, so the component has to be told to forget its pointer.
    if (auto* j = reinterpret_cast<Joint*>(joint->GetUserData().pointer)) j->OnJointLost();
}

void PhysicsWorld::Impl::AddBody(Rigidbody& body) {
    body.registryIndex = static_cast<int>(bodies.size());
    bodies.push_back(&body);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& body) {
    // A removed body must leave this list as well, or WritePendingPoses would later call through a
    // stale pointer.
    if (body.posePending) pendingPoses.erase(std::find(pendingPoses.begin(), pendingPoses.end(), &body));
    body.posePending = false;
    int i = body.registryIndex;
    // The slot must hold this very body, so removing a body twice or one that was never added does
    // nothing. Removing B from [A, B, C] moves C from index 2 to 1, and its stored index follows
    // in the loop below.
    if (i < 0 || i >= static_cast<int>(bodies.size()) || bodies[static_cast<size_t>(i)] != &body) return;
    // Keeps the order of the others: the step order reaches the simulation (determinism).
    bodies.erase(bodies.begin() + i);
    for (size_t k = static_cast<size_t>(i); k < bodies.size(); ++k)
        bodies[k]->registryIndex = static_cast<int>(k);
    body.registryIndex = -1;
}

void PhysicsWorld::Impl::AddStatic(Collider& c) {
    c.staticIndex = static_cast<int>(statics.size());
    statics.push_back(&c);
}

// Same scheme as RemoveBody: the stored index is checked against the slot, the order is kept and
// the later indices are renumbered.
void PhysicsWorld::Impl::RemoveStatic(Collider& c) {
    int i = c.staticIndex;
    if (i < 0 || i >= static_cast<int>(statics.size()) || statics[static_cast<size_t>(i)] != &c) return;
    statics.erase(statics.begin() + i);
    for (size_t k = static_cast<size_t>(i); k < statics.size(); ++k)
        statics[k]->staticIndex = static_cast<int>(k);
    c.staticIndex = -1;
}

bool PhysicsWorld::Impl::NestedBodies() const {
    // Looks at all ancestors and not just the parent, since objects without a body may lie between
    // two that have one.
    for (const Rigidbody* body : bodies)
        for (const Object* o = body->object().parent(); o; o = o->parent())
            if (o->GetComponent<Rigidbody>()) return true;
    return false;
}

void PhysicsWorld::Impl::WritePendingPoses() {
    for (Rigidbody* body : pendingPoses) body->WritePendingPose();
    pendingPoses.clear();
}

void PhysicsWorld::Impl::QueueJoint(Joint& joint) {
    // The flag keeps a joint in the list at most once. StepOnce clears it before trying the build,
    // so a joint that fails can be queued again.
    if (joint.rebuildQueued) return;
    joint.rebuildQueued = true;
    pendingJoints.push_back(joint.refAs<Joint>());
}

namespace {
// Stays are by far the most frequent report, and most touching pairs have nothing listening to them: the
// bridge's own components do not. Each component knows whether its class overrides OnCollisionStay.
bool ObjectHasStayListener(const Object& o) {
    for (const auto& c : o.components())
        if (c->listensForCollisionStay() && !c->isDestroyed()) return true;
    return false;
}

// Shared by every world: a collider moved to another world must not find a stamp of the old one.
uint64_t nextDeliveryStamp = 0;

enum DeliveryKind { kTriggerEnter, kTriggerExit, kCollisionEnter, kCollisionStay, kCollisionExit };

// data may be null for the two trigger kinds, which do not read it, but must be set for the three
// collision kinds.
void Call(Component& c, int kind, Collider& other, const Collision* data) {
    switch (kind) {
        case kTriggerEnter:
            c.OnTriggerEnter(other);
            break;
        case kTriggerExit:
            c.OnTriggerExit(other);
            break;
        case kCollisionEnter:
            c.OnCollisionEnter(*data);
            break;
        case kCollisionStay:
            c.OnCollisionStay(*data);
            break;
        case kCollisionExit:
            c.OnCollisionExit(*data);
            break;
    }
}
}  // namespace

// Reports to the components on the collider's own object first, then to those on the object of its
// rigidbody if that is a different one. A body with its collider on the same object is therefore
// told once.
void PhysicsWorld::Impl::DeliverSide(int kind, Collider& self, Collider& other, const Collision* data) {
    Object* first = &self.object();
    Rigidbody* rb = self.attachedRigidbody();
    Object* second = rb && !rb->isDestroyed() && &rb->object() != first ? &rb->object() : nullptr;
    for (Object* o : {first, second}) {
        if (!o || o->isDestroyed()) continue;
        // Components added by a callback wait for the next report; the list is read by index each time
        // because adding may move it (destroyed components stay in it until the end of the frame).
        size_t n = o->components().size();
        for (size_t i = 0; i < n && i < o->components().size(); ++i) {
            // Checked before each call, because the component called just before may have
            // destroyed either collider.
            if (self.isDestroyed() || other.isDestroyed()) return;
            Component* c = o->components()[i].get();
            if (c->isActiveAndEnabled()) Call(*c, kind, other, data);
        }
    }
}

bool PhysicsWorld::Impl::HasStayListener(Collider& c) {
    // A matching stamp means the answer was already found in this delivery. A collider resting on
    // twenty others has its components searched once, not twenty times.
    if (c.listenerStamp == deliveryStamp) return c.hasStayListener;
    c.listenerStamp = deliveryStamp;
    bool found = ObjectHasStayListener(c.object());
    Rigidbody* rb = c.attachedRigidbody();
    if (!found && rb && &rb->object() != &c.object()) found = ObjectHasStayListener(rb->object());
    c.hasStayListener = found;
    return found;
}

void PhysicsWorld::Impl::Deliver() {
    inDelivery = true;
    // A new stamp makes the listener answers cached in the colliders out of date, without visiting
    // them.
    deliveryStamp = ++nextDeliveryStamp;
    // Stays are gathered before any callback runs: callbacks may destroy bodies and with them contacts. So
    // are their listeners: a component added by a callback hears stays from the next step on.
    stays.clear();
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        // Box2D also lists contacts whose bounding boxes overlap while the shapes do not touch.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) continue;
        Collider* a = ColliderOf(fa);
        Collider* b = ColliderOf(fb);
        if (!a || !b) continue;
        bool toA = HasStayListener(*a);
        bool toB = HasStayListener(*b);
        if (!toA && !toB) continue;
        // A pair touches through several contacts when one side has several fixtures or a chain's
        // segments: one stay per pair, as for enter and exit.
        bool several = a->fixtureCount() > 1 || b->fixtureCount() > 1 ||
                       fa->GetShape()->GetChildCount() > 1 || fb->GetShape()->GetChildCount() > 1;
        // The set is needed only when a pair can have more than one contact; the common single
        // contact skips the hashing.
        if (several && !staySeen.insert(Key(a, b)).second) continue;
        stays.push_back({a, b, toA, toB, {}});
        FillCollision(*c, *a, *b, stays.back().data);
    }
    staySeen.clear();
    // Callbacks read the objects' poses.
    if (!events.empty() || !stays.empty()) WritePendingPoses();
    // Begin/end reports in the order they happened; reports raised by the callbacks themselves (a body
    // destroyed ends its contacts) follow in further rounds.
    for (int round = 0; round < 16 && !events.empty(); ++round) {
        // Callbacks may add to events, so the batch is swapped out before it is walked. Events
        // still left after 16 rounds stay in the buffer for the next delivery, which ends a chain
        // of callbacks that keeps raising new ones.
        delivering.clear();
        delivering.swap(events);
        for (auto& e : delivering) {
            Collider* a = e.a.Get();
            Collider* b = e.b.Get();
            // An event is dropped for both sides when either handle no longer resolves to a
            // collider.
            if (!a || !b) continue;
            switch (e.kind) {
                case PhysicsEvent::Kind::TriggerEnter:
                    DeliverSide(kTriggerEnter, *a, *b, nullptr);
                    // The callbacks of the first side may have destroyed one of the two, so the
                    // handles are tested again before the second side is told.
                    if (e.a && e.b) DeliverSide(kTriggerEnter, *b, *a, nullptr);
                    break;
                case PhysicsEvent::Kind::TriggerExit:
                    DeliverSide(kTriggerExit, *a, *b, nullptr);
                    if (e.a && e.b) DeliverSide(kTriggerExit, *b, *a, nullptr);
                    break;
                case PhysicsEvent::Kind::CollisionEnter:
                case PhysicsEvent::Kind::CollisionExit: {
                    int kind =
                        e.kind == PhysicsEvent::Kind::CollisionEnter ? kCollisionEnter : kCollisionExit;
                    // Looked up now and not when the event was buffered, since the body may have
                    // changed or gone in between.
                    e.data.rigidbody = b->attachedRigidbody();
                    DeliverSide(kind, *a, *b, &e.data);
                    if (e.a && e.b) {
                        Collision mirrored = Mirror(e.data, *a);
                        DeliverSide(kind, *b, *a, &mirrored);
                    }
                    break;
                }
            }
        }
    }
    // Stays: the colliders' memory lives until the end of the frame, so raw pointers plus the destroyed
    // flag are a safe guard here (and spare the per-contact handle copies on the busiest path).
    for (auto& s : stays) {
        if (s.a->isDestroyed() || s.b->isDestroyed()) continue;
        if (s.toA) DeliverSide(kCollisionStay, *s.a, *s.b, &s.data);
        // Side A has just run its callbacks, so both colliders are checked again before side B
        // hears of the stay.
        if (!s.toB || s.a->isDestroyed() || s.b->isDestroyed()) continue;
        Collision mirrored = Mirror(s.data, *s.a);
        DeliverSide(kCollisionStay, *s.b, *s.a, &mirrored);
    }
    stays.clear();
    delivering.clear();
    inDelivery = false;
}

// --- PhysicsWorld ----------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), layers_(PhysicsLayers::Project()), impl_(std::make_unique<Impl>(*this)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const {
    return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 g) {
    impl_->world.SetGravity(ToB2(g));
}

void PhysicsWorld::SetLayers(const PhysicsLayers& layers) {
    layers_ = layers;
    // Contacts that already exist keep their old verdict until their fixtures are refiltered; the
    // new matrix would otherwise reach only pairs that meet later.
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsWorld::Step(float seconds) {
    Step(seconds, 1);
}

// Runs count steps of the given length, each with its own round of callbacks. Calls from inside a
// step or a callback are refused, since the body lists and event buffers are in use then.
void PhysicsWorld::Step(float seconds, int count) {
    Impl& im = *impl_;
    if (im.inStep || im.inDelivery) {
        Log::Error("PhysicsWorld of scene '" + scene_.name() +
                   "': Step called from inside its own step or callbacks; ignored");
        return;
    }
    // With several steps in one call, the poses can be written to the objects once at the end
    // instead of after each step. Nested bodies rule this out. Deliver and the building of joints
    // write them earlier when they need them.
    const bool putOffPoses = count > 1 && !im.NestedBodies();
    for (int i = 0; i < count; ++i) StepOnce(seconds, putOffPoses);
    // Brings the objects up to date before the caller looks at them.
    im.WritePendingPoses();
}

void PhysicsWorld::StepOnce(float seconds, bool putOffPoses) {
    Impl& im = *impl_;
    im.inStep = true;
    ++stepCount_;
    simulatedSeconds_ += seconds;
    // A negative length becomes a step of zero for the bodies and for Box2D.
    float dt = seconds > 0.0f ? seconds : 0.0f;
    // Script moves reach the bodies before the step.
    for (size_t i = 0; i < im.bodies.size(); ++i) im.bodies[i]->PreStep(dt);
    for (size_t i = 0; i < im.statics.size(); ++i) {
        im.statics[i]->CheckStaticPose();
        im.statics[i]->CheckLayer();
    }
    if (!im.pendingJoints.empty()) {
        im.WritePendingPoses();  // a joint is built where its objects are
        std::vector<Ref<Joint>> pending;
        // Joints that fail again are queued into the now empty member list, not into the one being
        // walked, so each is tried once per step.
        pending.swap(im.pendingJoints);
        for (auto& ref : pending)
            if (Joint* j = ref.Get()) {
                // Must precede QueueJoint, which ignores a joint whose flag is still set.
                j->rebuildQueued = false;
                if (j->isActiveAndEnabled() && !j->isBuilt() && !j->TryBuild()) im.QueueJoint(*j);
            }
    }
    // Settings are handed over before each step, so a change takes effect with the next one.
    im.world.SetAllowSleeping(settings_.allowSleep);
    im.world.SetWarmStarting(settings_.warmStarting);
    im.world.SetContinuousPhysics(settings_.continuous);
    im.world.Step(dt, settings_.velocityIterations, settings_.positionIterations);
    // The new poses are taken from the bodies before Deliver, because callbacks read them.
    for (size_t i = 0; i < im.bodies.size(); ++i) im.bodies[i]->PostStep(putOffPoses);
    // Cleared before the callbacks run; from there on inDelivery is what makes Step refuse a
    // nested call.
    im.inStep = false;
    im.Deliver();
}

// Box2D first finds the fixtures whose bounding boxes meet the circle's box; ReportFixture then
// filters them and tests the exact shapes. Colliders come in the order Box2D reports them, not by
// distance.
std::vector<Collider*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask,
                                                   bool includeTriggers) const {
    struct Query : b2QueryCallback {
        b2CircleShape circle;
        b2Transform identity;
        uint32_t mask;
        bool triggers;
        uint32_t stamp;
        std::vector<Collider*> out;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = ColliderOf(f);
            // A collider with several fixtures is reported several times; the stamp, set on its
            // first hit, keeps it in the result once. Returning true goes on with the search.
            if (!c || c->queryStamp == stamp) return true;
            // Tests the bit of the collider's layer: a mask of 9 accepts layers 0 and 3. The & 31
            // keeps the shift within the 32 bits.
            if (!((mask >> (c->cachedLayer & 31)) & 1u)) return true;
            if (f->IsSensor() && !triggers) return true;
            const b2Body* body = f->GetBody();
            if (!body->IsEnabled()) return true;
            const b2Shape* shape = f->GetShape();
            // A chain has one child per segment; one that overlaps is enough.
            for (int child = 0; child < shape->GetChildCount(); ++child)
                if (b2TestOverlap(shape, child, &circle, 0, body->GetTransform(), identity)) {
                    c->queryStamp = stamp;
                    out.push_back(c);
                    break;
                }
            return true;
        }
    } q;
    q.circle.m_p = ToB2(center);
    q.circle.m_radius = radius;
    q.identity.SetIdentity();
    q.mask = layerMask;
    q.triggers = includeTriggers;
    q.stamp = ++impl_->queryStamp;
    b2AABB box;
    // A circle at (2, 3) with radius 0.5 searches the box from (1.5, 2.5) to (2.5, 3.5).
    box.lowerBound = ToB2(center - Vec2{radius, radius});
    box.upperBound = ToB2(center + Vec2{radius, radius});
    impl_->world.QueryAABB(&q, box);
    return std::move(q.out);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t layerMask, bool includeTriggers) const {
    Vec2 dir = direction.Normalized();
    // Without a length or a direction there is no ray to cast, so the result is empty.
    if (distance <= 0.0f || dir.LengthSquared() == 0.0f) return std::nullopt;
    struct Cast : b2RayCastCallback {
        uint32_t mask;
        bool triggers;
        std::optional<RaycastHit> hit;
        // Fractions along the ray run from 0 to 1, so the first accepted hit always beats this
        // start value.
        float best = 2.0f;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider* c = ColliderOf(f);
            // Returning -1 makes Box2D pass over this fixture and go on with the ray unclipped;
            // returning 0 would end the cast.
            if (!c || !((mask >> (c->cachedLayer & 31)) & 1u)) return -1.0f;
            if (f->IsSensor() && !triggers) return -1.0f;
            if (!f->GetBody()->IsEnabled()) return -1.0f;
            if (fraction < best) {
                best = fraction;
                hit = RaycastHit{c, FromB2(point), FromB2(normal), fraction};
            }
            return fraction;  // clip the ray: only closer hits from now on
        }
    } cast;
    cast.mask = layerMask;
    cast.triggers = includeTriggers;
    Vec2 end = origin + dir * distance;
    impl_->world.RayCast(&cast, ToB2(origin), ToB2(end));
    // Turns the fraction into a length: a hit at 0.25 of a ray of 8 is 2 away.
    if (cast.hit) cast.hit->distance = cast.best * distance;
    return cast.hit;
}

int PhysicsWorld::bodyCount() const {
    return impl_->world.GetBodyCount() - 1;  // without the ground
}

// Includes pairs whose bounding boxes overlap without the shapes touching, so it can exceed the
// number of real touches.
int PhysicsWorld::contactCount() const {
    return impl_->world.GetContactCount();
}

}  // namespace qv
