// The shuttle of ObjectMoveAndBack, asleep until a tagged entrant crosses its trigger: then one of its edges
// drops away and the shuttle starts `delay` seconds later.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/edge_collider.h"
#include "game/objects/object_move_and_back.h"

namespace qv {

class ObjectMoveAndBackScript : public ObjectMoveAndBack {
  public:
    std::string triggerWithWho;  // the entrant's tag
    float delay = 0.0f;          // s of game time from the entry to the start

    ObjectMoveAndBackScript() { timeBackToOldPosition = 0.0f; }

    template <class F>
    static void Reflect(F& f) {
        ReflectShuttle(f);
        f.Field("triggerWithWho", &ObjectMoveAndBackScript::triggerWithWho);
        f.Field("delay", &ObjectMoveAndBackScript::delay, "s");
    }

    // Unlike the plain shuttle, enabling does not start it.
    void OnEnabled() override {}
    void OnStarted() override;
    void OnTriggerEnter(Collider& other) override;

    // Sets startMove after `waitTime` seconds of game time, and again every `waitTime` seconds.
    Routine WaitAndStart(float waitTime);

  private:
    std::vector<Ref<EdgeCollider>> coll;  // the object's edges; the second one drops when it starts
};

}  // namespace qv
