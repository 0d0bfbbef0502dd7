/*
 * Records a local pose for the listed bones at creation and passes the bones between limb solvers
 * and physics. ResetPos depends on an earlier SavePos: bones beyond the saved count keep their
 * current pose. Missing references are skipped, their slots staying zero so the indices still
 * match.
 */
#include "game/bike/player_state.h"

#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/simple_ccd.h"

namespace qv {

void PlayerState::SavePos() {
    pos_.assign(saveTransform.size(), Vec2{});
    ros_.assign(saveTransform.size(), Vec3{});
    for (size_t i = 0; i < saveTransform.size(); ++i)
        if (Object* o = saveTransform[i].Get()) {
            pos_[i] = o->local().position.xy();
            ros_[i] = o->local().rotation;
        }
}

void PlayerState::ResetPos() {
    for (size_t i = 0; i < saveTransform.size() && i < pos_.size(); ++i)
        if (Object* o = saveTransform[i].Get()) {
            o->SetLocalPosition(Vec3{pos_[i], 0.0f});
            o->SetLocalRotation(ros_[i]);
        }
    ActiveBehaviour(simpleCCD, true);
    // Comes after the bones are restored, because it copies their pose into the bodies.
    ActiveRigidbody(rigidbodyPlayer, false);
}

void PlayerState::PlayerDie() {
    ActiveBehaviour(simpleCCD, false);
    ActiveRigidbody(rigidbodyPlayer, true);
}

void PlayerState::ActiveBehaviour(const std::vector<Ref<SimpleCCD>>& components, bool isActive) {
    for (const auto& c : components)
        if (SimpleCCD* solver = c.Get()) solver->SetEnabled(isActive);
}

void PlayerState::ActiveRigidbody(const std::vector<Ref<Rigidbody>>& bodies, bool isActive) {
    for (const auto& b : bodies)
        if (Rigidbody* body = b.Get()) {
            // The body takes the bone's world pose before simulation is switched, so a ragdoll
            // starts where the solvers left the limb.
            body->SetPosition(body->object().position().xy());
            body->SetRotation(body->object().angle());
            body->SetSimulated(isActive);
        }
}

}  // namespace qv
