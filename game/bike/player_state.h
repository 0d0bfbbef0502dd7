// Saves the rider's posed bones and switches the rider between posed (limb solvers on, bodies out of the
// simulation) and ragdoll (solvers off, bodies simulated from where the bones are).
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"
#include "game/bike/simple_ccd.h"

namespace qv {

class PlayerState : public Component {
  public:
    std::vector<Ref<Object>> saveTransform;
    std::vector<Ref<Rigidbody>> rigidbodyPlayer;
    std::vector<Ref<SimpleCCD>> simpleCCD;

    template <class F>
    static void Reflect(F& f) {
        f.Field("saveTransform", &PlayerState::saveTransform);
        f.Field("rigidbodyPlayer", &PlayerState::rigidbodyPlayer);
        f.Field("simpleCCD", &PlayerState::simpleCCD);
        f.Action("ResetPos", &PlayerState::ResetPos);
        f.Action("PlayerDie", &PlayerState::PlayerDie);
    }

    void SavePos();
    void ResetPos();
    void PlayerDie();
    static void ActiveBehaviour(const std::vector<Ref<SimpleCCD>>& components, bool isActive);
    static void ActiveRigidbody(const std::vector<Ref<Rigidbody>>& bodies, bool isActive);

    void OnCreated() override { SavePos(); }

  private:
    std::vector<Vec2> pos_;
    std::vector<Vec3> ros_;
};

}  // namespace qv
