// The base of every collider: a shape on the object's nearest Rigidbody (its own or an ancestor's; several
// colliders make a compound body) or, with no Rigidbody above it, on a static body of its own. Shapes are
// given in the collider object's local frame and follow its world scale. Disabling the collider removes its
// fixtures. Collision with another collider is decided by the layer matrix of the world, through the
// objects' layers. After changing shape fields at run time, call Rebuild() (the Set* helpers do).
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_material.h"
#include "engine/reflection.h"

class b2Body;
class b2Fixture;

namespace qv {

class Rigidbody;
class PhysicsWorld;
class ShapeBuilder;

class Collider : public Component {
  public:
    bool isTrigger = false;  // a sensor: reports trigger enter/exit, no contact response
    float density = 1.0f;    // kg/m², for automatic mass
    PhysicsMaterial material;
    Vec2 offset;  // m, in the object's local frame

    ~Collider() override;

    // The fields every collider shares, for the concrete colliders' Reflect.
    template <class T>
    static void ReflectCollider(Fields<T>& f) {
        f.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
        f.Field("density", static_cast<float T::*>(&Collider::density), "kg/m2");
        f.Field("material", static_cast<PhysicsMaterial T::*>(&Collider::material));
        f.Field("offset", static_cast<Vec2 T::*>(&Collider::offset), "m");
    }

    // The body this collider belongs to, or nullptr when it is static (or not in a physics world).
    Rigidbody* attachedRigidbody() const { return rigidbody_; }
    PhysicsWorld* world() const { return world_; }
    bool isAttached() const { return host_ != nullptr; }
    int fixtureCount() const { return static_cast<int>(fixtures_.size()); }

    void Rebuild();
    void SetTrigger(bool trigger);
    void SetDensity(float density);
    void SetMaterial(const PhysicsMaterial& material);
    void SetOffset(Vec2 offset);
    // True when the world point lies inside one of the collider's shapes.
    bool OverlapPoint(Vec2 worldPoint) const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnSceneChanged(Scene& from, Scene& to) override;

    // Bridge internals (src/physics).
    virtual void BuildShapes(ShapeBuilder& builder) = 0;
    void Attach();
    void Detach();
    void BuildOn(b2Body* body, Rigidbody* rigidbody);
    void DestroyFixtures();
    void CheckStaticPose();
    void CheckLayer();
    void CheckLocalPose();
    void MarkPoseSeen();
    b2Body* host() const { return host_; }
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    int cachedLayer = 0;
    int staticIndex = -1;
    uint32_t queryStamp = 0;
    // Whether a component on the reporting objects overrides OnCollisionStay, as found at delivery
    // `listenerStamp`.
    uint64_t listenerStamp = 0;
    bool hasStayListener = false;

  private:
    friend class ShapeBuilder;
    Rigidbody* FindRigidbody() const;

    b2Body* host_ = nullptr;  // the body holding the fixtures
    bool ownsHost_ = false;   // a static body of its own
    Rigidbody* rigidbody_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    uint64_t seenVersion_ = 0;
    Vec2 builtLocalPos_;
    float builtLocalAngle_ = 0.0f;
    Vec3 builtScale_{1, 1, 1};
};

}  // namespace qv
