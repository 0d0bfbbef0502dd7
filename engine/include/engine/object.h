// An object of a scene: name, tag, layer, activation, a place in the hierarchy, a transform and components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace qv {

class Scene;

// Position in world units (metres), rotation as three angles in degrees (z is the 2D angle,
// counter-clockwise; y narrows the drawing by its cosine), scale per axis. All relative to the parent.
struct Transform {
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1.0f, 1.0f, 1.0f};
};

class Object {
  public:
    Object(std::string name, Scene* scene);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }  // 0..31
    void SetLayer(int layer);

    Scene& scene() const { return *scene_; }
    Ref<Object> ref() { return Ref<Object>(this, life_); }
    bool isDestroyed() const { return !life_->alive; }

    // Activation. activeInHierarchy is this object's flag and all its ancestors'. Changing it enables or
    // disables the components below, and deactivation cancels the routines of every object below.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Hierarchy. SetParent keeps the world pose when keepWorldPose is set. nullptr makes it a scene root.
    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    void SetParent(Object* parent, bool keepWorldPose = true);
    // First child with this name; "a/b" walks down the path.
    Object* FindChild(const std::string& path) const;
    // Takes ownership of a child built outside any scene (how templates assemble a tree before it enters a
    // scene). Adding to an object already in a scene runs the child's lifecycle as Scene::Adopt does.
    Object* AddChild(std::unique_ptr<Object> child);
    bool IsDescendantOf(const Object& ancestor) const;

    // Local transform (relative to the parent).
    const Transform& local() const { return local_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Vec3 degrees);
    void SetLocalScale(Vec3 s);
    // World transform. 2D composition: parent scale and z-rotation apply to the child's position; z of the
    // position, and x/y rotations, add up along the chain.
    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    float angle() const;  // world z rotation in degrees
    Vec3 rotation() const;
    void SetRotation(Vec3 worldDegrees);
    void SetAngle(float worldDegrees);
    Vec3 lossyScale() const;
    Vec2 TransformPoint(Vec2 localPoint) const;
    Vec2 InverseTransformPoint(Vec2 worldPoint) const;
    // Bumped whenever this object's local transform changes; lets physics tell a script move from its own.
    uint64_t transformVersion() const { return transformVersion_; }

    // Components. Adding to an active object runs OnCreated and OnEnabled at once and queues OnStarted.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        raw->listensForStay_ = OverridesCollisionStay<T>();
        AttachComponent(std::move(component));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component, bool runLifecycle = true);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (includeInactive || child->activeSelf_)
                if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_)
            if (includeInactive || child->activeSelf_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class Lifecycle;

    void Reparent(Object* newParent, Scene* newScene);
    void SetSceneRecursive(Scene* scene);
    void MarkTransformChanged();

    // The world transform as the functions above work it out, kept until transformVersion_ moves on (which
    // a change of this object's or any ancestor's local transform, or of its parent, makes it do).
    static constexpr uint64_t kNotWorkedOut = ~uint64_t{0};
    mutable uint64_t positionVersion_ = kNotWorkedOut, rotationVersion_ = kNotWorkedOut,
                     scaleVersion_ = kNotWorkedOut, turnVersion_ = kNotWorkedOut;
    mutable Vec3 position_, rotation_, scale_;
    mutable Turn turn_;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform local_;
    uint64_t transformVersion_ = 0;
    std::shared_ptr<LifeToken> life_;
    bool destroyQueued_ = false;
};

}  // namespace qv
