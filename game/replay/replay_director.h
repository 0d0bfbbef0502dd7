// Watching a recorded ride: the map it was ridden on is built whole (every segment, its background), its
// pieces are held still and moved where the recording saw them, and a bike and rider in the look of the
// recorded skin ride the recorded poses while the camera follows. Nothing is simulated, so every later build
// of the game plays a recording the same way. The screen it lies on carries the title and a way back; the
// screen it was opened from (the victory screen, the map list) is hidden meanwhile and shown again as it
// was.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/replay/ride_recording.h"

namespace qv {

class GhostRider;
class Scene;

class ReplayDirector : public Component {
  public:
    static constexpr float END_HOLD_SECONDS =
        1.5f;  // the last pose stays this long before the replay is done

    Ref<Text> textTitle;
    Ref<Button> backButton;

    template <class F>
    static void Reflect(F& f) {
        f.Field("textTitle", &ReplayDirector::textTitle);
        f.Field("backButton", &ReplayDirector::backButton);
        f.Action("Close", &ReplayDirector::Close);
    }

    static ReplayDirector* In(Scene& scene);

    // Starts watching `ride`; `from` is the screen to hide meanwhile (null: none). False, with the reason in
    // the log, when its map cannot be built.
    bool Watch(const RideRecording& ride, Object* from);
    // Back to where the replay was opened from.
    void Close();

    bool watching() const { return watching_; }
    // Played to its end (and held there a moment).
    bool done() const { return watching_ && clock_ >= ride_.duration() + END_HOLD_SECONDS; }
    float clock() const { return clock_; }
    const RideRecording& ride() const { return ride_; }
    GhostRider* rider() const { return rider_.Get(); }

    void OnCreated() override;
    void Frame() override;

  private:
    bool BuildMap();
    void HoldStill(Object& segment);
    void Pose();

    RideRecording ride_;
    bool watching_ = false;
    float clock_ = 0.0f;
    Ref<Object> map_;
    Ref<GhostRider> rider_;
    std::vector<Ref<Rigidbody>> pieces_;  // per recorded piece
    std::vector<Ref<Canvas>> hidden_;     // the canvases of the screen it was opened from
};

}  // namespace qv
