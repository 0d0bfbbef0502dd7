#include "game/replay/ride_recorder.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/maps/map_manager.h"
#include "game/replay/replay_files.h"
#include "game/replay/ride_poses.h"
#include "game/skins/shop_manager.h"

namespace qv {

RideRecorder* RideRecorder::In(Scene& scene) {
    return scene.FindComponent<RideRecorder>(true);
}

void RideRecorder::OnCreated() {
    // A map publishes its star times when it is created: a ride begins. Its rider comes a moment later.
    RxManager::timeGet3Star.Subscribe([this](int) { pending_ = true; }).AddTo(object());
    RxManager::checkStar.Subscribe([this](float time) { Finish(time); }).AddTo(object());
}

void RideRecorder::Begin() {
    GameplayManager* gameplay = GameplayManager::Instance();
    map_ = gameplay ? gameplay->map() : nullptr;
    recording_ = map_ != nullptr;
    ride_ = RideRecording{};
    ride_.map = gameplay ? gameplay->IsPlayingMap() : 0;
    ShopManager* shop = ShopManager::Instance();
    ride_.skin = shop ? shop->GetSkinIdCurrent() : 0;
    clock_ = 0.0f;
    nextSample_ = 0.0f;
}

void RideRecorder::Frame() {
    if (!pending_) return;
    // The ride's clock starts at this frame.
    pending_ = false;
    Begin();
    first_ = recording_;
}

void RideRecorder::LateFrame() {
    // Poses are taken once the frame is done with them, as they are drawn: a segment that a load brings in
    // during the frame is in it.
    if (!recording_) return;
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay || gameplay->map() != map_ || !map_) {
        recording_ = false;  // the map was left or loaded again: that ride is over
        return;
    }
    if (first_) {
        first_ = false;
        previous_ = Capture();
        ride_.samples.push_back(previous_);
        nextSample_ = 1.0f / RideRecording::SAMPLE_RATE;
        return;
    }
    const float before = clock_;
    clock_ += time().deltaTime;
    if (clock_ <= before) return;
    // Samples fall between frames: each is the pose at its own moment, between the frames around it.
    const RideSample now = Capture();
    while (clock_ + 1e-5f >= nextSample_) {
        ride_.samples.push_back(
            RideRecording::Blend(previous_, now, (nextSample_ - before) / (clock_ - before)));
        nextSample_ += 1.0f / RideRecording::SAMPLE_RATE;
    }
    previous_ = now;
}

RideSample RideRecorder::Capture() {
    RideSample sample;
    GameplayManager* gameplay = GameplayManager::Instance();
    if (auto* rider = gameplay ? dynamic_cast<PlayerManager*>(gameplay->player.Get()) : nullptr)
        for (Object* part : ride_poses::RiderParts(*rider)) sample.parts.push_back(ride_poses::PoseOf(*part));
    // Between two riders (a revive), the last pose stands.
    if (sample.parts.empty() && !ride_.samples.empty()) sample.parts = ride_.samples.back().parts;

    // Pieces found for the first time join the list; earlier samples read them as not shown.
    std::vector<Rigidbody*> bodies(ride_.pieces.size(), nullptr);
    for (int segment : ride_poses::Segments(*map_)) {
        const std::vector<Rigidbody*> all = ride_poses::SegmentBodies(*map_, segment);
        for (size_t i = 0; i < all.size(); ++i) {
            size_t at = 0;
            while (at < ride_.pieces.size() &&
                   !(ride_.pieces[at].segment == segment && ride_.pieces[at].index == static_cast<int>(i)))
                ++at;
            if (at == ride_.pieces.size()) {
                ride_.pieces.push_back({segment, static_cast<int>(i)});
                bodies.push_back(nullptr);
            }
            bodies[at] = all[i];
        }
    }
    for (Rigidbody* body : bodies) {
        const bool shown = body && body->object().activeInHierarchy();
        sample.shown.push_back(shown);
        sample.pieces.push_back(shown ? ride_poses::PoseOf(body->object()) : PartPose{});
    }
    return sample;
}

float RideRecorder::BestTime(int map) {
    if (auto it = bestTimes_.find(map); it != bestTimes_.end()) return it->second;
    float best = -1.0f;
    const std::string path = replay_files::BestRunPath(engine(), map);
    RideRecording saved;
    std::string error;
    if (!path.empty() && RideRecording::Load(path, saved, error, map) && saved.finished())
        best = saved.finishTime;
    bestTimes_[map] = best;
    return best;
}

void RideRecorder::Finish(float time) {
    if (!recording_) return;
    recording_ = false;
    ride_.finishTime = time;
    last_ = std::make_unique<RideRecording>(ride_);
    std::string error;
    if (const std::string path = replay_files::LastRidePath(engine());
        !path.empty() && !ride_.Save(path, error))
        Log::Warning("RideRecorder: the last ride is not kept: " + error);
    const float best = BestTime(ride_.map);
    if (best >= 0.0f && best <= time) return;
    if (const std::string path = replay_files::BestRunPath(engine(), ride_.map); !path.empty()) {
        if (ride_.Save(path, error))
            bestTimes_[ride_.map] = time;
        else
            Log::Warning("RideRecorder: the best run of map " + std::to_string(ride_.map) +
                         " is not kept: " + error);
    }
}

}  // namespace qv
