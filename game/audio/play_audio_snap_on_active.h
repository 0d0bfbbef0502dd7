// Moves the mix to a snapshot whenever its object is shown (a screen brings its own mix).
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/reflection.h"

namespace qv {

class PlayAudioSnapOnActive : public Component {
  public:
    static constexpr float TRANSITION_SECONDS = 1.0f;
    std::string audioSnap;  // a snapshot of data/audio/mixer.json; empty: leave the mix alone

    template <class F>
    static void Reflect(F& f) {
        f.Field("audioSnap", &PlayAudioSnapOnActive::audioSnap);
    }
    void OnEnabled() override;
};

}  // namespace qv
