// A component: behaviour attached to an object, called by the engine at fixed points of the frame.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace qv {

class Object;
class Scene;
class Engine;
class Collider;
struct Collision;
struct Time;

class Component {
  public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;
    const Time& time() const;
    // The registered type name ("BoxCollider", "GameplayManager"); empty for unregistered types.
    const std::string& typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return !life_->alive; }
    // Whether this component's class overrides OnCollisionStay: physics skips the stay reports of a touching
    // pair that nothing hears. Known for components added with AddComponent<T> or made by the registry;
    // any other component counts as listening.
    bool listensForCollisionStay() const { return listensForStay_; }

    Ref<Component> ref() { return Ref<Component>(this, life_); }
    template <class T>
    Ref<T> refAs() {
        return Ref<T>(static_cast<T*>(this), life_);
    }

    // Starts a timed routine owned by this component's object; it runs until its first wait right away.
    // Deactivating or destroying the object cancels it.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Lifecycle, in the order the engine calls them. Every object of a newly created tree runs OnCreated
    // before any component of it is enabled or started.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStarted() {}  // once, before the first fixed step or frame
    virtual void FixedStep() {}
    virtual void Frame() {}
    virtual void LateFrame() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

    // Physics callbacks arrive after a world's step, on the components of both objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Called when the object (or an ancestor) moved to another scene; physics components re-home their
    // bodies.
    virtual void OnSceneChanged(Scene& /*from*/, Scene& /*to*/) {}

  private:
    friend class Object;
    friend class Scene;
    friend class Engine;
    friend class Lifecycle;
    friend class ComponentRegistry;

    Object* object_ = nullptr;
    std::string typeName_;
    std::shared_ptr<LifeToken> life_;
    bool enabled_ = true;
    bool created_ = false;    // OnCreated has run
    bool isEnabled_ = false;  // OnEnabled has run without a matching OnDisabled
    bool started_ = false;    // OnStarted has run
    bool startQueued_ = false;
    bool listensForStay_ = true;
};

// True when T (or a class between it and Component) overrides OnCollisionStay: taking the member's address
// through T names the most derived declaration, so its class tells.
template <class T>
constexpr bool OverridesCollisionStay() {
    return !std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)>;
}

}  // namespace qv
