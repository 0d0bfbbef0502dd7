// A scene: a named set of object trees, with a physics world of its own when asked for.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace qv {

class Engine;
class PhysicsWorld;

class Scene {
  public:
    Scene(Engine& engine, std::string name, bool withPhysics);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }
    // The scene's physics world, or nullptr for a scene without one.
    PhysicsWorld* physics() const { return physics_.get(); }

    // Creates an empty active object (a root, or under `parent`).
    Object* CreateObject(const std::string& name, Object* parent = nullptr);
    // Brings a tree built outside any scene in (as a root, or under `parent`). Every component of the tree
    // runs OnCreated, then OnEnabled, and is queued for OnStarted — in tree order, for the active part.
    Object* Adopt(std::unique_ptr<Object> root, Object* parent = nullptr);
    // Moves a root object and everything below it (bodies included) into another scene.
    void MoveToScene(Object& root, Scene& target);

    // Destroy queues the object: it and its handles live on until the end of the frame, when its callbacks
    // run. DestroyImmediate runs the callbacks now and its handles read empty at once. Either way the memory
    // is released at the end of the frame, so pointers taken during the frame stay safe.
    void Destroy(Object& object);
    void DestroyImmediate(Object& object);

    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    // First active object with this name, depth-first; "a/b" is a path from a root.
    Object* Find(const std::string& name) const;
    Object* FindWithTag(const std::string& tag) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& root : roots_)
            if (includeInactive || root->activeSelf()) root->GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (auto& root : roots_)
            if (includeInactive || root->activeSelf())
                if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

  private:
    friend class Object;
    friend class Engine;

    Object* FindActive(const std::function<bool(const Object&)>& match) const;
    std::unique_ptr<Object> DetachRoot(Object& root);
    void AddRoot(std::unique_ptr<Object> root);

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<Object>> roots_;
    std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace qv
