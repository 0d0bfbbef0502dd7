// A piece that vanishes once touched: the first counting entry switches its trigger area off, fades its art
// out renderer by renderer and deactivates the piece `timeToDisable` seconds later, faded or not.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"

namespace qv {

class WorldRenderer;

class TriggerAndDisable : public Component {
  public:
    static constexpr float FADE_STEP = 0.05f;  // opacity taken off per pass, and s each renderer holds it

    std::string TriggerWithWho;  // the entrant's tag
    float timeToDisable = 0.0f;  // s of game time from the start of the fade to the piece's removal

    template <class F>
    static void Reflect(F& f) {
        f.Field("TriggerWithWho", &TriggerAndDisable::TriggerWithWho);
        f.Field("timeToDisable", &TriggerAndDisable::timeToDisable, "s");
    }

    // Gathers the art to fade: the sprite and shape renderers of the object and of its active descendants,
    // the object first, then depth first.
    void OnStarted() override;
    void OnTriggerEnter(Collider& other) override;

    Routine WaitAndDisabele(float waitTime);
    Routine FadeOut();

    const std::vector<Ref<WorldRenderer>>& renderers() const { return rend; }

  private:
    std::vector<Ref<WorldRenderer>> rend;
};

}  // namespace qv
