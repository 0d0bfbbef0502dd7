// The root of a map ("Map/Map {n}"): the map's settings (background, star limits), its start point, the
// checkpoints passed and the segments that exist now, and the star rule at the finish.
//
// Segment k is "CheckPoint/Map {n}/Checkpoint{k}": segment 0 from the start, segment k after the k-th
// checkpoint. The number of checkpoints passed is the index of the segment the rider is in. Segment 0 and
// every rebuilt segment are loaded blocking; the segment ahead is loaded in the background once the rider
// passes the preload trigger in front of the next checkpoint. A segment that does not exist is skipped
// (the one after the last checkpoint never does); a malformed one is reported by the loader and skipped.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "game/maps/start_point.h"

namespace qv {

class CheckpointControl;
class Template;
class TemplateRequest;

class MapManager : public Component {
  public:
    int backGroundId = 1;        // the background shown behind this map
    int timeGet1Star = 0;        // seconds: finishing below this earns at least 1 star
    int timeGet2Star = 0;        // seconds: below this, at least 2
    int timeGet3Star = 0;        // seconds: below this, 3
    Ref<StartPoint> startPoint;  // the first StartPoint below the root when unset

    template <class F>
    static void Reflect(F& f) {
        f.Field("backGroundId", &MapManager::backGroundId);
        f.Field("timeGet1Star", &MapManager::timeGet1Star, "s");
        f.Field("timeGet2Star", &MapManager::timeGet2Star, "s");
        f.Field("timeGet3Star", &MapManager::timeGet3Star, "s");
        f.Field("startPoint", &MapManager::startPoint);
    }

    void OnCreated() override;

    void setStartMap(int map);
    int GetCurrentCheckPoint() const { return static_cast<int>(listCheckPointControl_.size()); }
    // The last checkpoint's spawn point, or (restarting the ride timer) the map's start.
    Vec3 GetPlayerPosition();
    // Where the map's first rider starts.
    Vec3 StartPosition() const;
    void LoadCurrentCheckPoint();
    std::string GetPathCheckPoint(int index) const;
    void LoadCheckPointIndex(int index);
    // Loads segment `index` off the main thread and builds it on the main thread once the load is done,
    // unless a blocking load has built it in the meantime.
    void LoadAsyncCheckPointIndex(int index);
    // The segment after the next checkpoint, in the background; runs on `preloadCheckpoint`.
    void PreLoadNextCheckPoint(CheckpointControl* checkpoint);
    void AddCheckPointControl(CheckpointControl* checkpoint);
    // Rebuilds the segment the rider is in from its template, in its initial state.
    void reLoadCurrenCheckPoint();
    // Every segment away, every checkpoint armed again, segment 0 rebuilt.
    void ReStartMap();
    // Stars for a finish in `time` seconds (strictly below a limit earns it) and the best time.
    void CheckStar(float time);
    // The stars `time` earns against the three limits.
    int StarsFor(float time) const;

    int mapNumber() const { return mapNumber_; }
    bool HasSegment(int index) const { return dictCheckPoint_.count(index) != 0; }
    Object* Segment(int index) const;
    bool IsLoadingAsync(int index) const { return loading_.count(index) != 0; }
    // Background loads that were dropped because a blocking load had built their segment first.
    int discardedLoads() const { return discardedLoads_; }

  private:
    void InstanCheckPoint(int index, const Template* resource);
    Routine PollAsyncLoad(int index, std::shared_ptr<TemplateRequest> request);

    int mapNumber_ = 0;
    std::vector<Ref<CheckpointControl>> listCheckPointControl_;
    std::map<int, Ref<Object>> dictCheckPoint_;
    std::map<int, std::shared_ptr<TemplateRequest>> loading_;  // background loads in flight
    int discardedLoads_ = 0;
};

}  // namespace qv
