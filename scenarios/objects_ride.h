// The real bike on a level-object test segment: the headless game with one bike and no test terrain, the
// segment's ground and objects in the game's scene, and a tally of what the objects did to the rider.
// Shared by the tests that ride the bike into the crates, saws, planks and platforms.
#pragma once

#include <memory>
#include <string>

#include "engine/math.h"
#include "game/core/disposable.h"
#include "scenarios/bike_scenario.h"
#include "scenarios/scripted_ride.h"

namespace qv {

class Object;

class ObjectsRide {
  public:
    // `segment` names a file under scenarios/, e.g. "objects_b/TNT Crate.json"; the bike's wheels stand on
    // `start`.
    ObjectsRide(const std::string& segment, Vec2 start);
    ~ObjectsRide();
    ObjectsRide(const ObjectsRide&) = delete;
    ObjectsRide& operator=(const ObjectsRide&) = delete;

    static std::string SegmentFile(const std::string& segment);

    // Whether the segment and the bike both loaded (what went wrong is logged).
    bool ok() const { return segment_ && scenario_.rider(); }
    BikeScenario& scenario() { return scenario_; }
    Object* segment() const { return segment_; }
    // A piece of the segment by its path below the segment's root, or null.
    Object* Find(const std::string& path) const;

    // Starts riding `script` (the inputs-file text); the ride is run by its Run().
    ScriptedRide& Ride(const std::string& script);

    int traps = 0;   // triggerTrap publishes: a rider sensor touched a deadly layer
    int deaths = 0;  // playerDie publishes
    int shakes = 0;  // ShakeCamera publishes: blasts, and the crash's own

  private:
    BikeScenario scenario_;
    Object* segment_ = nullptr;
    std::unique_ptr<ScriptedRide> ride_;
    Disposable trapSub_, dieSub_, shakeSub_;
};

}  // namespace qv
