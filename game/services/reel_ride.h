// The reward reel's preview ride: the first stretch of a map the player has not reached, and a bike on it
// ridden by the driving autopilot, in a small world of its own beside the game. It has its own engine
// (clock, physics worlds, loading), its own event hub and its own physics and pool managers, so nothing of
// the ride reaches the game behind the reel and nothing of the game reaches the ride. Built on the main
// thread from templates parsed in the background; advanced and drawn by the reel screen while it plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/handle.h"
#include "engine/math.h"
#include "game/core/hub_channels.h"
#include "game/pilot/autopilot.h"

namespace qv {

class AudioLibrary;
class BackGroundManager;
class Camera;
class Engine;
class Object;
class PlayerManager;
class Template;

// The parsed documents a preview ride is made of, with the paths they were loaded from.
struct ReelRideParts {
    int map = 0;
    std::string dataRoot;
    std::string mapPath, segmentPath, bikePath;
    std::shared_ptr<const Template> mapTemplate, segmentTemplate, bikeTemplate;
    // The map's scenery ("BG/Background {n}"), as a ride shows it behind the map; none leaves the sky.
    std::string backgroundPath;
    std::shared_ptr<const Template> backgroundTemplate;
    const AudioLibrary* clips = nullptr;  // the game's sounds, for the bike's sources to find (never heard)
};

class ReelRide {
  public:
    // A crashed rider is put back at the start this long after the crash.
    static constexpr float RESTART_SECONDS = 1.5f;
    // The camera looks this far ahead of the bike, and catches up with it at this rate (1/s).
    static constexpr float LOOK_AHEAD = 3.0f;
    static constexpr float CAMERA_CATCH_UP = 4.0f;
    static constexpr float CAMERA_SIZE = 5.0f;
    // A picture narrower than 4:3 (a window held upright) sees more of the world, up to this much, so that
    // the road ahead stays in view.
    static constexpr float WIDEST_ASPECT_KEPT = 4.0f / 3.0f;
    static constexpr float MAX_ZOOM_OUT = 1.8f;

    // The ride made from `parts`, its bike at the map's start; nullptr with the reason when the documents
    // do not make one (no map manager on the map, no rider on the bike).
    static std::unique_ptr<ReelRide> Build(const ReelRideParts& parts, uint64_t seed, std::string& error);
    ~ReelRide();
    ReelRide(const ReelRide&) = delete;
    ReelRide& operator=(const ReelRide&) = delete;

    // Rides on for `seconds` (the world keeps its own fixed steps; the autopilot decides every frame).
    void Advance(float seconds);

    Engine& world() { return *world_; }
    Camera& camera() { return *camera_; }
    // Sizes the camera for a picture `aspect` (width / height) wide.
    void FitView(float aspect);
    // The map's scenery behind the ride; nullptr when the map has none.
    BackGroundManager* background() const;
    int map() const { return map_; }
    double rideSeconds() const;
    // m the bike has come from the start, and how many times it crashed.
    float distance() const;
    int crashes() const { return crashes_; }

  private:
    ReelRide() = default;
    bool PlaceRider(std::string& error);
    void Drive(PlayerManager& rider);
    void FollowCamera(float seconds, bool jump);

    std::unique_ptr<Engine> world_;
    SideHub hub_;
    Autopilot autopilot_;
    std::shared_ptr<const Template> bike_;
    Camera* camera_ = nullptr;
    Ref<BackGroundManager> background_;
    Ref<PlayerManager> rider_;
    Vec3 start_;
    int map_ = 0;
    int crashes_ = 0;
    double crashedAt_ = -1.0;
    bool held_[4] = {false, false, false, false};  // gas, brake, lean back, lean forward
};

}  // namespace qv
