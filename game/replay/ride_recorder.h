// Records every ride: from the moment a map is loaded, 20 times a second of game time, the pose of the
// bike and rider (whichever rider is in play, through revives) and of the map's moving pieces. A ride that
// reaches the finish is kept as the last ride (for "watch replay") and, when it beats the map's best run,
// saved as that map's ghost. A ride left, replayed or crashed for good is dropped.
#pragma once

#include <map>
#include <memory>

#include "engine/component.h"
#include "engine/reflection.h"
#include "game/replay/ride_recording.h"

namespace qv {

class MapManager;
class PlayerManager;
class Scene;

class RideRecorder : public Component {
  public:
    static void Reflect(Fields<RideRecorder>&) {}

    // The recorder of a scene, or null.
    static RideRecorder* In(Scene& scene);

    // The last ride that reached the finish, or null.
    const RideRecording* lastRide() const { return last_.get(); }
    bool recording() const { return recording_; }
    // Game seconds since the ride under way began: the clock its samples are taken on.
    float clock() const { return clock_; }
    // The best finish time of a map's saved run; negative when it has none (or it cannot be read).
    float BestTime(int map);

    void OnCreated() override;
    void Frame() override;
    void LateFrame() override;

  private:
    void Begin();
    // The pose of the ride now: its rider's parts and the map's pieces.
    RideSample Capture();
    void Finish(float time);

    RideRecording ride_;
    RideSample previous_;  // the pose at the last frame
    std::unique_ptr<RideRecording> last_;
    bool pending_ = false;
    bool first_ = false;  // the ride's first pose is still to be taken
    bool recording_ = false;
    float clock_ = 0.0f;
    float nextSample_ = 0.0f;
    const MapManager* map_ = nullptr;
    std::map<int, float> bestTimes_;  // read once per map
};

}  // namespace qv
