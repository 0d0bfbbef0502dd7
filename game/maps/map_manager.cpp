#include "game/maps/map_manager.h"

#include "engine/prefs/preference_store.h"

#include "engine/data/resources.h"
#include "engine/data/template_request.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/maps/checkpoint_control.h"
#include "game/maps/start_point.h"

namespace qv {

void MapManager::OnCreated() {
    RxManager::checkStar.Subscribe([this](float time) { CheckStar(time); }).AddTo(object());
    RxManager::timeGet1Star.Publish(timeGet1Star);
    RxManager::timeGet2Star.Publish(timeGet2Star);
    RxManager::timeGet3Star.Publish(timeGet3Star);
    RxManager::saveCheckpoint.Subscribe([this](CheckpointControl* c) { AddCheckPointControl(c); })
        .AddTo(object());
    RxManager::preloadCheckpoint.Subscribe([this](CheckpointControl* c) { PreLoadNextCheckPoint(c); })
        .AddTo(object());
    if (!startPoint)
        if (StartPoint* found = object().GetComponentInChildren<StartPoint>(true))
            startPoint = found->refAs<StartPoint>();
}

void MapManager::setStartMap(int map) {
    mapNumber_ = map;
    dictCheckPoint_.clear();
    listCheckPointControl_.clear();
    LoadCurrentCheckPoint();
}

Vec3 MapManager::StartPosition() const {
    if (StartPoint* start = startPoint.Get()) return start->Position();
    return object().position();
}

Vec3 MapManager::GetPlayerPosition() {
    if (!listCheckPointControl_.empty())
        if (CheckpointControl* last = listCheckPointControl_.back().Get()) return last->SpawnPosition();
    RxManager::resetTime.Publish(true);
    return StartPosition();
}

void MapManager::LoadCurrentCheckPoint() {
    LoadCheckPointIndex(GetCurrentCheckPoint());
}

std::string MapManager::GetPathCheckPoint(int index) const {
    return "CheckPoint/Map " + std::to_string(mapNumber_) + "/Checkpoint" + std::to_string(index);
}

void MapManager::LoadCheckPointIndex(int index) {
    if (HasSegment(index)) return;
    Resources& resources = Resources::Of(engine());
    const std::string path = GetPathCheckPoint(index);
    // The segment after the last checkpoint does not exist; that is normal, not an error.
    if (!resources.Exists(path)) return;
    auto segment = resources.Load(path);
    InstanCheckPoint(index, segment.get());
}

Object* MapManager::Segment(int index) const {
    auto it = dictCheckPoint_.find(index);
    return it == dictCheckPoint_.end() ? nullptr : it->second.Get();
}

void MapManager::LoadAsyncCheckPointIndex(int index) {
    if (HasSegment(index) || IsLoadingAsync(index)) return;
    Resources& resources = Resources::Of(engine());
    const std::string path = GetPathCheckPoint(index);
    if (!resources.Exists(path)) return;
    // Held here so that the result dies with the map: a map left during the load is never built into.
    auto request = resources.LoadAsync(path);
    loading_[index] = request;
    StartRoutine(PollAsyncLoad(index, std::move(request)));
}

Routine MapManager::PollAsyncLoad(int index, std::shared_ptr<TemplateRequest> request) {
    while (!request->done()) co_await WaitFrame{};
    loading_.erase(index);
    // A blocking load of the same segment (a respawn) finished first and built it; a second copy would
    // stack the same ground and checkpoints on top of it.
    if (request->superseded() || HasSegment(index)) {
        ++discardedLoads_;
        co_return;
    }
    // A malformed segment was reported by the loader; the ride goes on without it.
    InstanCheckPoint(index, request->result().get());
}

void MapManager::PreLoadNextCheckPoint(CheckpointControl* /*checkpoint*/) {
    const int next = GetCurrentCheckPoint() + 1;
    if (!HasSegment(next)) LoadAsyncCheckPointIndex(next);
}

void MapManager::InstanCheckPoint(int index, const Template* resource) {
    if (!resource || HasSegment(index)) return;
    if (Object* copy = resource->Instantiate(object().scene(), &object()))
        dictCheckPoint_[index] = copy->ref();
}

void MapManager::AddCheckPointControl(CheckpointControl* checkpoint) {
    if (!checkpoint) return;
    for (auto& passed : listCheckPointControl_)
        if (passed.Get() == checkpoint) return;
    listCheckPointControl_.push_back(checkpoint->refAs<CheckpointControl>());
}

void MapManager::reLoadCurrenCheckPoint() {
    const int current = GetCurrentCheckPoint();
    auto it = dictCheckPoint_.find(current);
    if (it != dictCheckPoint_.end()) {
        // At once, not at the end of the frame: the fresh copy is built right after and must not meet the
        // old one's bodies.
        if (Object* segment = it->second.Get()) segment->scene().DestroyImmediate(*segment);
        dictCheckPoint_.erase(it);
    }
    LoadCurrentCheckPoint();
}

void MapManager::ReStartMap() {
    for (auto& [index, segment] : dictCheckPoint_)
        if (Object* o = segment.Get()) o->scene().DestroyImmediate(*o);
    dictCheckPoint_.clear();
    for (auto& passed : listCheckPointControl_)
        if (CheckpointControl* checkpoint = passed.Get()) checkpoint->ResetCheckPoint();
    listCheckPointControl_.clear();
    LoadCurrentCheckPoint();
}

int MapManager::StarsFor(float time) const {
    if (time < static_cast<float>(timeGet3Star)) return 3;
    if (time < static_cast<float>(timeGet2Star)) return 2;
    if (time < static_cast<float>(timeGet1Star)) return 1;
    return 0;
}

void MapManager::CheckStar(float time) {
    // The stars and the best time of one finish are saved in one commit: a kill between them must not keep
    // one and lose the other.
    PreferenceStore::SaveTogether oneSave(engine().GetSystem<PreferenceStore>());
    RxManager::showStar.Publish(StarsFor(time));
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    if (time < gameplay->GetBestTime(mapNumber_)) {
        gameplay->SetBestTime(mapNumber_, time);
        RxManager::showBestTimeAtMap.Publish(mapNumber_);
    }
}

}  // namespace qv
