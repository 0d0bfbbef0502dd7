#include "engine/anim/tweens.h"

#include <algorithm>

namespace qv {
namespace {
// Time enough to finish any pass at once: a cancel that completes advances the tween by this much.
constexpr double FOREVER = 1e12;
}  // namespace

bool TweenHandle::IsPlaying() const {
    if (!owner_ || life_.expired()) return false;
    auto* p = owner_->Find(id_);
    return p && !p->stopped;
}

void TweenHandle::Cancel(bool complete) const {
    if (!owner_ || life_.expired()) return;
    if (auto* p = owner_->Find(id_)) owner_->Stop(*p, complete);
}

Tweens::Tweens() : life_(std::make_shared<LifeToken>()) {}

Tweens::~Tweens() {
    life_->alive = false;
}

Tweens& Tweens::Of(Engine& engine) {
    if (auto* t = engine.GetSystem<Tweens>()) return *t;
    return *engine.AddSystem(std::make_unique<Tweens>());
}

TweenHandle Tweens::Play(Tween tween) {
    auto playing = std::make_unique<Playing>();
    playing->id = nextId_++;
    playing->tween = std::move(tween);
    playing->tween.state_ = {};
    Playing* raw = playing.get();
    (advancing_ ? added_ : playing_).push_back(std::move(playing));
    TweenHandle handle(this, life_, raw->id);

    if (raw->tween.TargetLost()) {
        raw->stopped = true;
    } else if (raw->tween.delay_ <= 0.0f) {
        raw->running = true;
        double leftover = 0.0;
        if (raw->tween.Advance(0.0, leftover)) raw->stopped = true;
        raw->running = false;
    }
    if (!advancing_) Sweep();
    return handle;
}

int Tweens::Cancel(const Object& object, bool complete) {
    int stopped = 0;
    // Completion callbacks may play tweens on the same object; those are new and stay.
    std::vector<uint64_t> ids;
    for (auto* list : {&playing_, &added_})
        for (auto& p : *list)
            if (!p->stopped && p->tween.Targets(object)) ids.push_back(p->id);
    for (uint64_t id : ids)
        if (auto* p = Find(id); p && !p->stopped) {
            Stop(*p, complete);
            ++stopped;
        }
    if (!advancing_) Sweep();
    return stopped;
}

bool Tweens::IsTweening(const Object& object) const {
    for (auto* list : {&playing_, &added_})
        for (auto& p : *list)
            if (!p->stopped && p->tween.Targets(object)) return true;
    return false;
}

size_t Tweens::count() const {
    size_t n = 0;
    for (auto* list : {&playing_, &added_})
        for (auto& p : *list)
            if (!p->stopped) ++n;
    return n;
}

Tweens::Playing* Tweens::Find(uint64_t id) const {
    for (auto* list : {&playing_, &added_})
        for (auto& p : *list)
            if (p->id == id) return p.get();
    return nullptr;
}

void Tweens::Stop(Playing& playing, bool complete) {
    if (playing.stopped) return;
    playing.stopped = true;
    playing.tween.state_.cancelled = true;
    if (!complete || playing.running || playing.tween.TargetLost()) return;
    playing.running = true;
    playing.tween.ForceLastPass();
    playing.tween.state_.cancelled = false;  // run the rest of the sequence to its end
    double leftover = 0.0;
    playing.tween.Advance(FOREVER, leftover);
    playing.running = false;
}

void Tweens::Advance(float gameSeconds, float realSeconds) {
    if (advancing_) return;
    advancing_ = true;
    // Index loop: callbacks add to added_, never to playing_, so the list does not move under us.
    for (size_t i = 0; i < playing_.size(); ++i) {
        Playing& p = *playing_[i];
        if (p.stopped) continue;
        if (p.tween.TargetLost()) {
            p.stopped = true;
            continue;
        }
        p.running = true;
        double leftover = 0.0;
        if (p.tween.Advance(p.tween.realTime() ? realSeconds : gameSeconds, leftover)) p.stopped = true;
        p.running = false;
    }
    advancing_ = false;
    Sweep();
}

void Tweens::Sweep() {
    for (auto& p : added_) playing_.push_back(std::move(p));
    added_.clear();
    // One being advanced (a cancel's completion is running its callbacks) is swept later.
    std::erase_if(playing_, [](const std::unique_ptr<Playing>& p) { return p->stopped && !p->running; });
}

void Tweens::BeginFrame(Engine& engine) {
    Advance(engine.time().deltaTime, engine.time().unscaledDeltaTime);
}

}  // namespace qv
