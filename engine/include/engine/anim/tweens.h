// The tween player: an engine system that advances every playing tween at the start of each frame, each on
// its own clock (game time, or real time for interface tweens that run while the game is paused).
//
// A tween played with no delay starts at once: Play reads its start value and applies it, so a label shows
// its first value in the frame it was asked for. A tween of zero length completes inside Play.
// Callbacks may play and cancel tweens freely, the one running included.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/engine.h"

namespace qv {

class Tweens;

// Names a played tween. Reads as not playing once the tween ended, was cancelled, or the player is gone.
class TweenHandle {
  public:
    TweenHandle() = default;
    bool IsPlaying() const;
    // Stops it; with `complete`, first jumps to the end of its running pass (its last pass, for an endless
    // loop) and calls its completion callbacks.
    void Cancel(bool complete = false) const;

  private:
    friend class Tweens;
    TweenHandle(Tweens* owner, std::weak_ptr<LifeToken> life, uint64_t id)
        : owner_(owner), life_(std::move(life)), id_(id) {}
    Tweens* owner_ = nullptr;
    std::weak_ptr<LifeToken> life_;
    uint64_t id_ = 0;
};

class Tweens : public EngineSystem {
  public:
    Tweens();
    ~Tweens() override;

    // The engine's tween player, added on first use.
    static Tweens& Of(Engine& engine);

    TweenHandle Play(Tween tween);
    // Stops every tween that targets `object` (see Tween::BindTo); returns how many. With `complete`, each
    // first jumps to its end and calls its completion callbacks; a tween whose own callback is running at
    // that moment is stopped without completing.
    int Cancel(const Object& object, bool complete = false);
    bool IsTweening(const Object& object) const;
    size_t count() const;

    // Advances every tween: game-time ones by `gameSeconds`, real-time ones by `realSeconds`.
    void Advance(float gameSeconds, float realSeconds);
    void BeginFrame(Engine& engine) override;

  private:
    friend class TweenHandle;
    struct Playing {
        uint64_t id = 0;
        Tween tween;
        bool stopped = false;
        bool running = false;  // inside its own Advance
    };

    Playing* Find(uint64_t id) const;
    // Completes (when asked and possible) and stops one tween.
    void Stop(Playing& playing, bool complete);
    void Sweep();

    std::vector<std::unique_ptr<Playing>> playing_;
    std::vector<std::unique_ptr<Playing>> added_;  // played during Advance, joined after it
    uint64_t nextId_ = 1;
    bool advancing_ = false;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace qv
