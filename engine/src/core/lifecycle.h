// The lifecycle rules in one place: what runs when a tree becomes active or inactive, or moves scenes.
#pragma once

#include <vector>

namespace qv {
class Object;
class Component;
class Scene;

class Lifecycle {
  public:
    // The object just became active in its hierarchy: OnCreated for every component below that has not had
    // it, then OnEnabled, and OnStarted queued — the whole tree created before anything is enabled.
    static void Activate(Object& root);
    // The object just became inactive: OnDisabled below, and every routine of the objects below ends.
    static void Deactivate(Object& root);
    // Objects on their way out: OnDisabled for every component of theirs still enabled, which stays so.
    static void DisableForDestruction(const std::vector<Object*>& objects);
    // `root` and every object below it, each parent before its children.
    static void CollectTree(Object& root, std::vector<Object*>& out);
    static void ActivateComponent(Component& component);
    static void NotifySceneChanged(Object& root, Scene& from, Scene& to);
};

}  // namespace qv
