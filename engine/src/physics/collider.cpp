/*
 * Turns colliders into Box2D fixtures. Attach picks the host: the body of a Rigidbody found by
 * FindRigidbody, or else a static body that the collider creates and owns. BuildOn works out the
 * pose relative to that body and lets BuildShapes add fixtures through a ShapeBuilder. The pose,
 * scale, layer and transform version used are remembered, and the Check methods compare against
 * them to move, refilter or rebuild. DestroyFixtures undoes either kind of hosting.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "shape_builder.h"

namespace qv {

// --- ShapeBuilder ----------------------------------------------------------------------------------------

ShapeBuilder::ShapeBuilder(Collider& collider, b2Body& body, const b2FixtureDef& def, Vec2 scale,
                           float angleDeg, Vec2 translation)
    : collider_(collider), body_(body), def_(def), scale_(scale), t_(translation) {
    c_ = std::cos(angleDeg * kDegToRad);
    s_ = std::sin(angleDeg * kDegToRad);
}

// Scales, then turns, then shifts. With scale (2, 1), 90 degrees and translation (5, 0), the point
// (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vec2 ShapeBuilder::Map(Vec2 p) const {
    Vec2 q{p.x * scale_.x, p.y * scale_.y};
    return {c_ * q.x - s_ * q.y + t_.x, s_ * q.x + c_ * q.y + t_.y};
}

// A circle cannot become an ellipse, so the larger scale wins: radius 0.5 under scale (2, -3)
// gives 1.5.
float ShapeBuilder::ScaleRadius(float r) const {
    return r * std::max(std::fabs(scale_.x), std::fabs(scale_.y));
}

void ShapeBuilder::Add(const b2Shape& shape) {
    // Content is range-checked when it loads, but scales multiply down a hierarchy: a shape that ends up
    // beyond what the physics can hold is left out here, where the collider can still be named.
    for (int child = 0; child < shape.GetChildCount(); ++child) {
        // The box is in world space. A chain has one child per segment, so each is measured.
        b2AABB box;
        shape.ComputeAABB(&box, body_.GetTransform(), child);
        for (float v : {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y})
            if (!std::isfinite(v) || std::fabs(v) > kPhysicsWorldLimit)
                return Error(
                    "the shape lies beyond the physics' reach (1e7 m); check the scales and positions "
                    "above it");
    }
    // CreateFixture clones the shape, so the caller's local may end afterwards; the copied def
    // keeps def_ free of a pointer to it.
    b2FixtureDef def = def_;
    def.shape = &shape;
    collider_.fixtures_.push_back(body_.CreateFixture(&def));
}

void ShapeBuilder::AddCircle(Vec2 center, float radius) {
    b2CircleShape shape;
    shape.m_p = ToB2(Map(center));
    shape.m_radius = ScaleRadius(radius);
    // Tested after scaling, so a scale of 0 is refused as well.
    if (shape.m_radius <= 0.0f) return Error("radius must be above 0");
    Add(shape);
}

// Takes at most b2_maxPolygonVertices points; a larger outline has to be split into pieces before
// it gets here.
void ShapeBuilder::AddConvex(const std::vector<Vec2>& local) {
    b2Vec2 pts[b2_maxPolygonVertices];
    int n = std::min<int>(static_cast<int>(local.size()), b2_maxPolygonVertices);
    for (int i = 0; i < n; ++i) pts[i] = ToB2(Map(local[static_cast<size_t>(i)]));
    // Box2D quietly replaces a degenerate polygon by a 2 m box: refuse it here instead.
    float area2 = 0.0f;
    // The cross products add up to twice the area, 2 for a unit square. The sign depends on the
    // winding, which a mirrored scale flips, so the test uses the absolute value.
    for (int i = 0; i < n; ++i) area2 += b2Cross(pts[i], pts[(i + 1) % n]);
    if (n < 3 || std::fabs(area2) < 1e-6f) return Error("a polygon piece has no area");
    // Box2D welds points closer than half its linear slop of 5 mm, which could leave too few
    // corners. Both sides are squared to spare a root.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (b2DistanceSquared(pts[i], pts[j]) < 0.25f * b2_linearSlop * b2_linearSlop)
                return Error("two polygon points lie closer than 2.5 mm");
    b2PolygonShape shape;
    shape.Set(pts, n);
    Add(shape);
}

void ShapeBuilder::AddBox(Vec2 half, Vec2 center, float angleDeg) {
    // Box2D's own box when the scale keeps it a rectangle: exact normals and centroid.
    bool rectangle = !mirrored() && (angleDeg == 0.0f || std::fabs(scale_.x) == std::fabs(scale_.y));
    // Uneven scaling of a turned box shears it, and mirroring cannot be expressed as an angle, so
    // these cases map corner by corner.
    if (!rectangle) {
        std::vector<Vec2> corners{{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        for (Vec2& c : corners) c = center + Rotate(c, angleDeg);
        return AddConvex(corners);
    }
    b2PolygonShape shape;
    // Gets the angle back in radians from the stored sine and cosine.
    float bodyAngle = std::atan2(s_, c_);
    shape.SetAsBox(half.x * std::fabs(scale_.x), half.y * std::fabs(scale_.y), ToB2(Map(center)),
                   bodyAngle + angleDeg * kDegToRad);
    Add(shape);
}

void ShapeBuilder::AddTwoSidedEdge(Vec2 a, Vec2 b) {
    b2EdgeShape shape;
    shape.SetTwoSided(ToB2(Map(a)), ToB2(Map(b)));
    Add(shape);
}

void ShapeBuilder::AddChain(const std::vector<Vec2>& bodyPoints, bool loop) {
    std::vector<b2Vec2> pts;
    pts.reserve(bodyPoints.size());
    // These points are already in body space and must not go through Map, unlike in the other Add
    // methods.
    for (Vec2 p : bodyPoints) pts.push_back(ToB2(p));
    b2ChainShape shape;
    if (loop) {
        shape.CreateLoop(pts.data(), static_cast<int>(pts.size()));
    } else {
        // Ghost vertices continue the end segments straight on.
        b2Vec2 prev = pts[0] + (pts[0] - pts[1]);
        // Points (0, 0) and (1, 0) get ghosts at (-1, 0) and (2, 0), so an open chain needs at
        // least two points.
        b2Vec2 next = pts.back() + (pts.back() - pts[pts.size() - 2]);
        shape.CreateChain(pts.data(), static_cast<int>(pts.size()), prev, next);
    }
    Add(shape);
}

// Only logs. The shape in question is left out, while others already added to the collider stay.
void ShapeBuilder::Error(const std::string& problem) const {
    Log::Error(collider_.typeName() + " on '" + collider_.object().name() + "': " + problem);
}

// --- Collider --------------------------------------------------------------------------------------------

Collider::~Collider() {
    // The destructor never re-homes: the tree is going away.
    DestroyFixtures();
}

void Collider::OnEnabled() {
    Attach();
}

void Collider::OnDisabled() {
    Detach();
}

void Collider::OnDestroyed() {
    // Harmless after OnDisabled: without a host DestroyFixtures returns at once, and rigidbody_ is
    // already null.
    Detach();
}

void Collider::OnSceneChanged(Scene& /*from*/, Scene& to) {
    // A body's colliders are moved by the body itself; a static collider re-creates its own body.
    if (rigidbody_) return;
    // Has to come first: Attach does nothing while host_ is set, and the old body must be removed
    // from the old world.
    Detach();
    if (to.physics() && isActiveAndEnabled()) Attach();
}

Rigidbody* Collider::FindRigidbody() const {
    return object().GetComponentInParent<Rigidbody>();
}

void Collider::Attach() {
    if (host_) return;
    PhysicsWorld* w = object().scene().physics();
    if (!w) return;
    cachedLayer = object().layer();
    if (Rigidbody* rb = FindRigidbody()) {
        if (rb->hasBody()) rb->AttachCollider(*this);
        return;  // a body without a world: nothing to attach to
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    Vec3 p = object().position();
    def.position.Set(p.x, p.y);
    def.angle = object().angle() * kDegToRad;
    // BuildOn sets world_ only for a rigidbody. DestroyFixtures needs it later to destroy the
    // static body.
    world_ = w;
    b2Body* body = w->impl().world.CreateBody(&def);
    ownsHost_ = true;
    w->impl().AddStatic(*this);
    BuildOn(body, nullptr);
}

void Collider::Detach() {
    // Kept in a local because DestroyFixtures clears rigidbody_.
    Rigidbody* rb = rigidbody_;
    DestroyFixtures();
    if (rb) rb->DetachCollider(*this);
}

void Collider::DestroyFixtures() {
    if (!host_) return;
    // Destroying an owned body takes its fixtures with it. A rigidbody's body may carry other
    // colliders, so there only this collider's fixtures go.
    if (ownsHost_) {
        if (world_) {
            world_->impl().RemoveStatic(*this);
            world_->impl().world.DestroyBody(host_);
        }
    } else {
        for (b2Fixture* f : fixtures_) host_->DestroyFixture(f);
    }
    fixtures_.clear();
    host_ = nullptr;
    ownsHost_ = false;
    rigidbody_ = nullptr;
    world_ = nullptr;
}

void Collider::BuildOn(b2Body* body, Rigidbody* rb) {
    // Moving to another body cleans up the old host first. On the same body just the fixtures are
    // replaced, and the body itself stays.
    if (host_ && host_ != body) DestroyFixtures();
    if (host_ == body)
        for (b2Fixture* f : fixtures_) body->DestroyFixture(f);
    fixtures_.clear();
    host_ = body;
    rigidbody_ = rb;
    if (rb) world_ = rb->world();
    cachedLayer = object().layer();

    b2FixtureDef def;
    def.density = density;
    def.friction = material.friction;
    def.restitution = material.bounciness;
    def.isSensor = isTrigger;
    // Leads from a fixture in a Box2D callback or contact back to its collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);

    Vec3 scale = object().lossyScale();
    Vec2 translation;
    float angle = 0.0f;
    // On its own static body, or on the rigidbody's own object, the body already carries position
    // and angle, so both stay zero here.
    if (rb && &rb->object() != &object()) {
        // Pose relative to the body's object.
        Object& bo = rb->object();
        Vec2 rel = object().position().xy() - bo.position().xy();
        // Turned into the body's frame: with the body at (10, 0) turned by 90 degrees, a child at
        // (10, 2) lies at (2, 0).
        translation = Rotate(rel, -bo.angle());
        angle = object().angle() - bo.angle();
    }
    builtLocalPos_ = translation;
    builtLocalAngle_ = angle;
    builtScale_ = scale;
    ShapeBuilder builder(*this, *body, def, {scale.x, scale.y}, angle, translation);
    BuildShapes(builder);
    // Marks this pose as handled, so the next check does not build again.
    seenVersion_ = object().transformVersion();
}

void Collider::Rebuild() {
    // Without a host there is nothing to rebuild; changed settings are read when Attach builds.
    if (!host_) return;
    Rigidbody* rb = rigidbody_;
    if (ownsHost_) {
        BuildOn(host_, nullptr);
    } else if (rb) {
        BuildOn(host_, rb);
        rb->UpdateMass();
    }
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    for (b2Fixture* f : fixtures_) f->SetSensor(trigger);
}

void Collider::SetDensity(float d) {
    density = d;
    for (b2Fixture* f : fixtures_) f->SetDensity(d);
    // Box2D does not recompute a body's mass when a fixture's density changes.
    if (rigidbody_) rigidbody_->UpdateMass();
}

void Collider::SetMaterial(const PhysicsMaterial& m) {
    material = m;
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(m.friction);
        f->SetRestitution(m.bounciness);
    }
    // Contacts mix the materials when they begin: touching ones take the new values now.
    if (!host_) return;
    // The list covers contacts of the whole body, including those of other colliders on it, hence
    // the test for this one.
    for (b2ContactEdge* e = host_->GetContactList(); e; e = e->next) {
        b2Fixture* fa = e->contact->GetFixtureA();
        b2Fixture* fb = e->contact->GetFixtureB();
        if (ColliderOf(fa) == this || ColliderOf(fb) == this) {
            e->contact->ResetFriction();
            e->contact->ResetRestitution();
        }
    }
}

void Collider::SetOffset(Vec2 o) {
    offset = o;
    Rebuild();
}

// Takes a world position. Box2D's edge and chain shapes contain no point, so they answer false.
bool Collider::OverlapPoint(Vec2 p) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(ToB2(p))) return true;
    return false;
}

void Collider::CheckStaticPose() {
    if (!ownsHost_ || !host_ || object().transformVersion() == seenVersion_) return;
    seenVersion_ = object().transformVersion();
    Vec3 s = object().lossyScale();
    // A body has no scale, so a new one means new shapes; a move or a turn needs only the
    // SetTransform below.
    if (!(s == builtScale_)) {
        BuildOn(host_, nullptr);
    }
    Vec3 p = object().position();
    host_->SetTransform(b2Vec2(p.x, p.y), object().angle() * kDegToRad);
}

void Collider::CheckLayer() {
    int layer = object().layer();
    if (layer == cachedLayer) return;
    cachedLayer = layer;
    // Makes Box2D decide again which pairs may collide, including those already in contact.
    for (b2Fixture* f : fixtures_) f->Refilter();
}

void Collider::MarkPoseSeen() {
    // Accepts the current transform without touching the fixtures, so the pose checks do not react
    // to it.
    seenVersion_ = object().transformVersion();
}

void Collider::CheckLocalPose() {
    // A child collider of a compound body that a script moved relative to the body gets rebuilt.
    if (!rigidbody_ || &rigidbody_->object() == &object() || object().transformVersion() == seenVersion_)
        return;
    // Stored before comparing, so a change that leaves the relative pose alone is looked at once.
    seenVersion_ = object().transformVersion();
    Object& bo = rigidbody_->object();
    Vec2 rel = Rotate(object().position().xy() - bo.position().xy(), -bo.angle());
    float angle = object().angle() - bo.angle();
    Vec3 s = object().lossyScale();
    // Tolerances absorb rounding in the relative pose: 1e-10 is a squared length, so 1e-5 m, and
    // the angle is in degrees. Scale is compared exactly.
    if ((rel - builtLocalPos_).LengthSquared() > 1e-10f || std::fabs(angle - builtLocalAngle_) > 1e-4f ||
        !(s == builtScale_))
        Rebuild();
}

}  // namespace qv
