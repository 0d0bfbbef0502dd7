/*
 * Keeps the object tree: who owns whom, which objects are active, and where each one sits in the
 * world. A parent owns its children through unique_ptr, and a root is held by its scene. A change
 * of activity or parent updates the links and flags and marks the engine's component snapshot
 * stale before the activation callbacks run. World position, rotation and scale are computed on
 * demand from local values and cached against a version number, which a transform change raises
 * for the whole subtree.
 */
#include "engine/object.h"

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "lifecycle.h"

namespace qv {

Object::Object(std::string name, Scene* scene)
    : name_(std::move(name)), scene_(scene), life_(std::make_shared<LifeToken>()) {}

Object::~Object() {
    // The shared token can outlive the object; it is cleared first, so whoever checks it from a
    // destructor below already sees the object as gone.
    life_->alive = false;
    // Children first, then components: a component's destructor may still look at its object.
    children_.clear();
    components_.clear();
}

void Object::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Object '" + name_ + "': layer " + std::to_string(layer) + " is outside 0..31; keeping " +
                   std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

// Callbacks run only if the effective state changes. Under a hidden parent, SetActive(true) on a
// child gives was = false and now = false: the flag is stored, and the child is enabled later,
// when the parent is shown.
void Object::SetActive(bool active) {
    if (active == activeSelf_) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (scene_) scene_->engine().TreeChanged();
    if (!scene_ || isDestroyed() || was == now) return;
    if (now)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

// World scale is not kept: the local scale stays as it was, so moving a root of scale 1 under a
// parent of scale 2 doubles its size even with keepWorldPose.
void Object::SetParent(Object* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsDescendantOf(*this))) {
        Log::Error("Object '" + name_ + "' cannot become a child of its own descendant '" + parent->name_ +
                   "'");
        return;
    }
    // Read before the move, since afterwards these would be computed from the new parent. The pose
    // is put back before Lifecycle::Activate, so OnEnabled sees the final place.
    Vec3 worldPos = position();
    Vec3 worldRot = rotation();
    bool was = activeInHierarchy();
    Scene* newScene = parent ? parent->scene_ : scene_;
    Reparent(parent, newScene);
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    bool now = activeInHierarchy();
    if (scene_ && was != now) {
        if (now)
            Lifecycle::Activate(*this);
        else
            Lifecycle::Deactivate(*this);
    }
}

void Object::Reparent(Object* newParent, Scene* newScene) {
    // Holds the object between its old and new owner, so that taking it out of the old list does
    // not delete it.
    std::unique_ptr<Object> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                siblings.erase(it);
                break;
            }
    } else if (scene_) {
        self = scene_->DetachRoot(*this);
    }
    if (!self) return;  // not owned by a tree: nothing to move
    if (scene_) scene_->engine().TreeChanged();
    Scene* oldScene = scene_;
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else if (newScene)
        newScene->AddRoot(std::move(self));
    if (oldScene && newScene && oldScene != newScene) {
        SetSceneRecursive(newScene);
        Lifecycle::NotifySceneChanged(*this, *oldScene, *newScene);
    }
    MarkTransformChanged();
}

void Object::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

// For "a/b" the head is "a" and the rest "b". Where two children are named "a" and the first has
// no "b", the second is tried as well. Inactive children are found too.
Object* Object::FindChild(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& child : children_) {
        if (child->isDestroyed() || child->name_ != head) continue;
        if (slash == std::string::npos) return child.get();
        if (auto* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Object* Object::AddChild(std::unique_ptr<Object> child) {
    if (!child) return nullptr;
    if (scene_) return scene_->Adopt(std::move(child), this);
    Object* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    raw->MarkTransformChanged();
    return raw;
}

bool Object::IsDescendantOf(const Object& ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// Each object compares its caches with its own version, so the descendants must be raised too:
// their world values depend on this object's.
void Object::MarkTransformChanged() {
    ++transformVersion_;
    for (auto& child : children_) child->MarkTransformChanged();
}

void Object::SetLocalPosition(Vec3 p) {
    local_.position = p;
    MarkTransformChanged();
}

void Object::SetLocalRotation(Vec3 degrees) {
    local_.rotation = degrees;
    MarkTransformChanged();
}

void Object::SetLocalScale(Vec3 s) {
    local_.scale = s;
    MarkTransformChanged();
}

Vec3 Object::position() const {
    if (!parent_) return local_.position;
    if (positionVersion_ != transformVersion_) {
        Vec2 xy = parent_->TransformPoint(local_.position.xy());
        // Only x and y follow the parent's turn and scale; z is a plain sum. With an unturned
        // parent at (10, 0, 1) of scale 2, local (1, 0, 3) becomes (12, 0, 4).
        position_ = {xy.x, xy.y, parent_->position().z + local_.position.z};
        positionVersion_ = transformVersion_;
    }
    return position_;
}

void Object::SetPosition(Vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    Vec2 xy = parent_->InverseTransformPoint(world.xy());
    SetLocalPosition({xy.x, xy.y, world.z - parent_->position().z});
}

Vec3 Object::rotation() const {
    if (rotationVersion_ != transformVersion_) {
        Vec3 r = local_.rotation;
        // Angles are added axis by axis and not wrapped: 180 under a parent at 270 gives 450.
        for (const Object* o = parent_; o; o = o->parent_) r = r + o->local_.rotation;
        rotation_ = r;
        rotationVersion_ = transformVersion_;
    }
    return rotation_;
}

float Object::angle() const {
    return rotation().z;
}

void Object::SetRotation(Vec3 world) {
    Vec3 parentRot = parent_ ? parent_->rotation() : Vec3{};
    SetLocalRotation(world - parentRot);
}

void Object::SetAngle(float worldDegrees) {
    Vec3 r = rotation();
    r.z = worldDegrees;
    SetRotation(r);
}

Vec3 Object::lossyScale() const {
    if (scaleVersion_ != transformVersion_) {
        Vec3 s = local_.scale;
        for (const Object* o = parent_; o; o = o->parent_)
            s = {s.x * o->local_.scale.x, s.y * o->local_.scale.y, s.z * o->local_.scale.z};
        scale_ = s;
        scaleVersion_ = transformVersion_;
    }
    return scale_;
}

// Scales, then turns, then moves; InverseTransformPoint undoes these steps in the opposite order.
Vec2 Object::TransformPoint(Vec2 p) const {
    Vec3 s = lossyScale();
    Vec2 scaled{p.x * s.x, p.y * s.y};
    if (turnVersion_ != transformVersion_) {
        turn_ = Turn(angle());
        turnVersion_ = transformVersion_;
    }
    return position().xy() + turn_.Apply(scaled);
}

Vec2 Object::InverseTransformPoint(Vec2 w) const {
    Vec3 s = lossyScale();
    Vec2 p = Rotate(w - position().xy(), -angle());
    // An axis of zero scale cannot be inverted; its local coordinate becomes 0 instead of infinity
    // or NaN.
    return {s.x != 0.0f ? p.x / s.x : 0.0f, s.y != 0.0f ? p.y / s.y : 0.0f};
}

Component* Object::AttachComponent(std::unique_ptr<Component> component, bool runLifecycle) {
    Component* raw = component.get();
    raw->object_ = this;
    if (raw->typeName_.empty())
        if (auto* type = ComponentRegistry::Global().Find(typeid(*raw))) raw->typeName_ = type->name;
    // Listed before the callbacks run, so that OnCreated finds the component on its object. With
    // runLifecycle false, or on an inactive object, they wait for a later Lifecycle::Activate.
    components_.push_back(std::move(component));
    if (scene_) scene_->engine().TreeChanged();
    if (runLifecycle && scene_ && !isDestroyed() && activeInHierarchy()) Lifecycle::ActivateComponent(*raw);
    return raw;
}

}  // namespace qv
