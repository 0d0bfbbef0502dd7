// The base of the joints: binds the Rigidbody on the joint's object to `connectedBody` (or to the world when
// none). Built when enabled, removed when disabled or destroyed; a joint whose bodies are not ready yet (or
// whose Box2D joint went away with a body moved to another scene) is built again before the next step.
#pragma once

#include "engine/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"

class b2Joint;
class b2Body;
class b2World;

namespace qv {

class Rigidbody;
class PhysicsWorld;

class Joint : public Component {
  public:
    Ref<Rigidbody> connectedBody;  // none: the joint holds on to the world
    bool enableCollision = false;  // whether the two bodies still collide with each other

    ~Joint() override;

    // The fields every joint shares, for the concrete joints' Reflect.
    template <class T>
    static void ReflectJoint(Fields<T>& f) {
        f.Field("connectedBody", static_cast<Ref<Rigidbody> T::*>(&Joint::connectedBody));
        f.Field("enableCollision", static_cast<bool T::*>(&Joint::enableCollision));
    }

    bool isBuilt() const { return joint_ != nullptr; }
    Rigidbody* body() const;  // the Rigidbody on this object
    // Destroys and builds the Box2D joint again from the fields.
    void Rebuild();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnSceneChanged(Scene& from, Scene& to) override;

    // Bridge internals (src/physics).
    bool TryBuild();
    void OnJointLost();  // Box2D destroyed the joint with one of its bodies
    bool rebuildQueued = false;

  protected:
    // Creates the Box2D joint between the own body and the other (the connected body, or the world's
    // ground body).
    virtual b2Joint* CreateJoint(b2World& world, b2Body& own, b2Body& other) = 0;
    b2Joint* joint_ = nullptr;

  private:
    void DestroyJoint();
    void QueueRebuild();
    PhysicsWorld* world_ = nullptr;
};

}  // namespace qv
