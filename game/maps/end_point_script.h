// The finish line, in a map's last segment. The rider reaching it stops the ride timer (which, through the
// event hub, settles the stars and the best time before the publish returns), switches the victory effects
// on and, 1.5 s later, either offers the rescue skin this map unlocks or declares the win.
#pragma once

#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "game/skins/skin.h"

namespace qv {

class EndPointScript : public Component {
  public:
    static constexpr float WAIT_EFFECT_SECONDS = 1.5f;

    std::vector<Ref<Object>> efectVictory;  // switched on at the finish (flags, confetti)
    Ref<Collider> collider;                 // the finish trigger; this object's box collider when unset

    template <class F>
    static void Reflect(F& f) {
        f.Field("efectVictory", &EndPointScript::efectVictory);
        f.Field("collider", &EndPointScript::collider);
    }

    void OnCreated() override;
    void OnTriggerEnter(Collider& other) override;

    // Ends the ride `waitTime` game seconds after the finish.
    Routine WaitEffect(float waitTime);

    const std::optional<Skin>& skin() const { return skin_; }
    bool finished() const { return finished_; }

  private:
    std::optional<Skin> skin_;  // the rescue skin unlocked at this map
    bool finished_ = false;
};

}  // namespace qv
