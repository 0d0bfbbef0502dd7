/*
 * Runs the component callbacks when a tree or a single component becomes active, or a tree becomes
 * inactive or changes scene. A walk over a tree first gathers raw object pointers and then calls
 * out, since callbacks may alter the tree. The flags created_ and isEnabled_ are tested right
 * before use, which keeps a nested activation from repeating a callback.
 */
#include "lifecycle.h"

#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace qv {
namespace {

// Active objects of the tree in depth-first order; inactive branches are skipped.
void CollectActive(Object& object, std::vector<Object*>& out) {
    if (!object.activeSelf() || object.isDestroyed()) return;
    out.push_back(&object);
    for (auto& child : object.children()) CollectActive(*child, out);
}

void CollectAll(Object& object, std::vector<Object*>& out) {
    out.push_back(&object);
    for (auto& child : object.children()) CollectAll(*child, out);
}

// A copy, because a callback that attaches a component grows the object's own list and would
// invalidate an iteration over it.
std::vector<Component*> ComponentsOf(const Object& object) {
    std::vector<Component*> out;
    out.reserve(object.components().size());
    for (auto& c : object.components()) out.push_back(c.get());
    return out;
}

}  // namespace

void Lifecycle::Activate(Object& root) {
    std::vector<Object*> objects;
    CollectActive(root, objects);
    for (Object* o : objects)
        for (Component* c : ComponentsOf(*o)) {
            if (c->created_ || c->isDestroyed()) continue;
            // Set before the call, so that an activation started from inside OnCreated does not
            // create the component again.
            c->created_ = true;
            c->OnCreated();
        }
    for (Object* o : objects) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (Component* c : ComponentsOf(*o)) {
            // An OnEnabled before this one may have hidden or destroyed the object (a button with nothing
            // to offer hides itself): the rest of it stays disabled until it is shown again.
            if (o->isDestroyed() || !o->activeInHierarchy()) break;
            if (!c->enabled_ || c->isEnabled_ || c->isDestroyed()) continue;
            if (!c->created_) {
                // Added by an OnCreated of this same pass.
                c->created_ = true;
                c->OnCreated();
            }
            c->isEnabled_ = true;
            o->scene().engine().TreeChanged();
            c->OnEnabled();
            if (!c->started_) o->scene().engine().QueueStart(*c);
        }
    }
}

void Lifecycle::Deactivate(Object& root) {
    std::vector<Object*> objects;
    // CollectAll, not CollectActive: after SetActive(false) the root is already inactive, so the
    // active walk would stop at once and find nothing.
    CollectAll(root, objects);
    for (Object* o : objects) {
        for (Component* c : ComponentsOf(*o)) {
            if (!c->isEnabled_) continue;
            c->isEnabled_ = false;
            o->scene().engine().TreeChanged();
            c->OnDisabled();
        }
        o->scene().engine().StopRoutines(*o);
    }
}

void Lifecycle::ActivateComponent(Component& c) {
    if (!c.created_) {
        c.created_ = true;
        c.OnCreated();
    }
    // Tested after OnCreated, which may itself have disabled or destroyed the component or hidden
    // its object; then OnEnabled is not called.
    if (c.enabled_ && !c.isEnabled_ && !c.isDestroyed() && c.object().activeInHierarchy()) {
        c.isEnabled_ = true;
        c.scene().engine().TreeChanged();
        c.OnEnabled();
        if (!c.started_) c.scene().engine().QueueStart(c);
    }
}

void Lifecycle::NotifySceneChanged(Object& root, Scene& from, Scene& to) {
    std::vector<Object*> objects;
    CollectAll(root, objects);
    for (Object* o : objects)
        for (Component* c : ComponentsOf(*o)) c->OnSceneChanged(from, to);
}

}  // namespace qv
