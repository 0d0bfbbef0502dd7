// "3", "2", "1", "GO!!!": a second of real time each, with game time frozen until the count is over.
// Runs every time its object is shown; switched off half-way, it lets game time run again.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/ui/text.h"

namespace qv {

class CountdownScript : public Component {
  public:
    static constexpr float STEP_SECONDS = 1.0f;  // real seconds per step

    Ref<Text> countdownText;

    template <class F>
    static void Reflect(F& f) {
        f.Field("countdownText", &CountdownScript::countdownText);
    }

    // Whether a count is under way.
    bool counting() const { return counting_; }

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    Routine Countdown();

    bool counting_ = false;
};

}  // namespace qv
