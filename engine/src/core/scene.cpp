#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/physics_world.h"
#include "lifecycle.h"

namespace qv {

Scene::Scene(Engine& engine, std::string name, bool withPhysics) : engine_(engine), name_(std::move(name)) {
    if (withPhysics) physics_ = std::make_unique<PhysicsWorld>(*this);
}

Scene::~Scene() {
    // Objects go before the world so that their bodies are released into a live world.
    roots_.clear();
    physics_.reset();
}

Object* Scene::CreateObject(const std::string& name, Object* parent) {
    return Adopt(std::make_unique<Object>(name, nullptr), parent);
}

Object* Scene::Adopt(std::unique_ptr<Object> root, Object* parent) {
    if (!root) return nullptr;
    if (parent && &parent->scene() != this) {
        Log::Error("Scene '" + name_ + "': cannot adopt '" + root->name() + "' under an object of scene '" +
                   parent->scene().name() + "'");
        return nullptr;
    }
    Object* raw = root.get();
    engine_.TreeChanged();
    raw->SetSceneRecursive(this);
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(root));
    else
        roots_.push_back(std::move(root));
    raw->MarkTransformChanged();
    if (raw->activeInHierarchy()) Lifecycle::Activate(*raw);
    return raw;
}

void Scene::MoveToScene(Object& root, Scene& target) {
    if (&target == this || &root.scene() != this) return;
    if (root.parent()) root.SetParent(nullptr, true);
    auto owned = DetachRoot(root);
    if (!owned) return;
    engine_.TreeChanged();
    root.SetSceneRecursive(&target);
    target.AddRoot(std::move(owned));
    Lifecycle::NotifySceneChanged(root, *this, target);
}

void Scene::Destroy(Object& object) {
    engine_.QueueDestroy(object);
}

void Scene::DestroyImmediate(Object& object) {
    if (object.isDestroyed()) return;
    engine_.TreeChanged();
    std::vector<Object*> objects;
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        objects.push_back(o);
        for (auto& child : o->children_) stack.push_back(child.get());
    }
    for (Object* o : objects)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->isEnabled_) continue;
            c->isEnabled_ = false;
            engine_.TreeChanged();
            c->OnDisabled();
        }
    for (Object* o : objects) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->created_ && c->life_->alive) c->OnDestroyed();
            c->life_->alive = false;
        }
        engine_.StopRoutines(*o);
    }
    for (Object* o : objects) o->life_->alive = false;
    engine_.TreeChanged();

    std::unique_ptr<Object> owned;
    if (Object* parent = object.parent_) {
        auto& siblings = parent->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &object; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else {
        owned = DetachRoot(object);
    }
    if (owned) engine_.Bury(std::move(owned));
}

Object* Scene::Find(const std::string& name) const {
    if (name.find('/') != std::string::npos) {
        auto slash = name.find('/');
        std::string head = name.substr(0, slash);
        for (auto& root : roots_)
            if (!root->isDestroyed() && root->name() == head)
                if (auto* found = root->FindChild(name.substr(slash + 1))) return found;
        return nullptr;
    }
    return FindActive([&](const Object& o) { return o.name() == name; });
}

Object* Scene::FindWithTag(const std::string& tag) const {
    return FindActive([&](const Object& o) { return o.tag() == tag; });
}

Object* Scene::FindActive(const std::function<bool(const Object&)>& match) const {
    // Depth-first in hierarchy order, skipping inactive branches.
    std::vector<Object*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (o->isDestroyed() || !o->activeSelf()) continue;
        if (match(*o)) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

std::unique_ptr<Object> Scene::DetachRoot(Object& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    engine_.TreeChanged();
    owned->parent_ = nullptr;
    return owned;
}

void Scene::AddRoot(std::unique_ptr<Object> root) {
    engine_.TreeChanged();
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

}  // namespace qv
