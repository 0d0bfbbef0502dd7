/*
 * Puts a bike and a segment file into one headless scene and counts what happens to the rider
 * there. The counters are subscribed before the segment is instantiated, so they also hear
 * publishes made while it loads. Each Ride call swaps in a new ScriptedRide on the same bike, and
 * the counters run on from one ride to the next.
 */
#include "scenarios/objects_ride.h"

#include <filesystem>

#include "engine/data/resources.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "game/core/rx_manager.h"

namespace qv {
namespace {

BikeScenarioOptions Options(Vec2 start) {
    BikeScenarioOptions o;
    o.start = start;
    o.terrain = false;  // the segment brings its own ground
    o.audio = true;     // a silent audio system, so the bike's sounds have somewhere to go
    return o;
}

}  // namespace

ObjectsRide::ObjectsRide(const std::string& segment, Vec2 start) : scenario_(Options(start)) {
    trapSub_ = RxManager::triggerTrap.Subscribe([this] { ++traps; });
    dieSub_ = RxManager::playerDie.Subscribe([this] { ++deaths; });
    shakeSub_ = RxManager::ShakeCamera.Subscribe([this] { ++shakes; });
    auto loaded = Resources::Of(scenario_.engine()).LoadFile(SegmentFile(segment));
    segment_ = loaded ? loaded->Instantiate(scenario_.home()) : nullptr;
    if (!segment_) Log::Error("objects ride: the segment " + segment + " did not load");
}

ObjectsRide::~ObjectsRide() {
    ride_.reset();
    // These callbacks capture this, so they must not outlive the object.
    trapSub_.Dispose();
    dieSub_.Dispose();
    shakeSub_.Dispose();
}

std::string ObjectsRide::SegmentFile(const std::string& segment) {
    return (std::filesystem::path(__FILE__).parent_path() / segment).string();
}

Object* ObjectsRide::Find(const std::string& path) const {
    return segment_ ? segment_->FindChild(path) : nullptr;
}

ScriptedRide& ObjectsRide::Ride(const std::string& script) {
    std::string error;
    auto inputs = InputScript::Parse(script, "objects ride", &error);
    if (!inputs) Log::Error(error);
    // Needs ok() to hold, since the rider is dereferenced here. The assignment destroys the
    // previous ride, so a reference from an earlier call dangles afterwards.
    ride_ = std::make_unique<ScriptedRide>(scenario_.engine(), *scenario_.rider(),
                                           inputs ? *inputs : InputScript{});
    return *ride_;
}

}  // namespace qv
