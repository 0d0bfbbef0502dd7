// The ghost of the best run: during every ride of a map whose best run is saved, a translucent bike and
// rider ride it again beside the player, on the same clock (game time since the map was loaded, which
// stands still through the opening card and the countdown, as the run's own clock did). Switched off in the
// pause settings (see GhostToggle). A best-run file that cannot be read is refused with a message naming
// it, and the ride goes on without a ghost.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "game/replay/ride_recording.h"

namespace qv {

class GhostRider;
class MapManager;
class Scene;

class GhostPlayer : public Component {
  public:
    Color tint{0.8f, 0.93f, 1.0f, 0.4f};  // the ghost's colours are the rider's times this; alpha fades it

    template <class F>
    static void Reflect(F& f) {
        f.Field("tint", &GhostPlayer::tint);
    }

    static GhostPlayer* In(Scene& scene);
    // Whether ghosts are on in the player's settings (they are unless switched off).
    static bool Enabled(Engine& engine);
    static void SetEnabled(Engine& engine, bool on);

    // The ghost of the ride under way, or null.
    GhostRider* ghost() const { return ghost_.Get(); }
    const RideRecording* run() const { return run_.get(); }
    float clock() const { return clock_; }

    void OnCreated() override;
    void Frame() override;

  private:
    void Begin();

    std::unique_ptr<RideRecording> run_;
    Ref<GhostRider> ghost_;
    const MapManager* map_ = nullptr;
    bool pending_ = false;
    float clock_ = 0.0f;
};

}  // namespace qv
