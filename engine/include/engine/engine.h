// The engine: scenes, the clock, the random source, systems (input, rendering, audio, resources) and the
// frame loop that drives every component.
//
// One frame: systems' BeginFrame (input, finished background loads) → systems' Update (this frame's input
// is in: the interface's keyboard navigation) → as many fixed steps of 0.02 s of scaled time as have accrued
// (components' FixedStep; the worlds are stepped by the scripts that own them, and their contact callbacks
// arrive after each step) → Frame callbacks and routines → LateFrame → Render → end-of-frame routines →
// deferred destroys → systems' EndFrame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace qv {

// A piece of the platform plugged into the frame loop.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame(Engine&) {}
    // After every system's BeginFrame, so this frame's input has arrived; before any component runs.
    virtual void Update(Engine&) {}
    virtual void Render(Engine&) {}
    virtual void EndFrame(Engine&) {}
};

class Engine {
  public:
    explicit Engine(uint64_t seed = 0x5eed5eedULL);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running (the last one constructed and not yet destroyed, or the one a
    // CurrentEngineScope names).
    static Engine* Current();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }

    Scene& CreateScene(const std::string& name, bool withPhysics = false);
    Scene* FindScene(const std::string& name) const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Runs one frame that took `realDeltaSeconds` of real time.
    void Frame(float realDeltaSeconds);
    // Runs frames of exactly 1/targetFrameRate seconds each: the headless loop, deterministic.
    void RunFrames(int count);
    uint64_t frameCount() const { return time_.frameCount; }

    // Application events, delivered to every component of every scene.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    // Set by anything that wants the loop to end (the window's close button, the quit key).
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Goes up at every change to the tree (see TreeChanged): what is worked out from the tree alone (which
    // objects are active, which components enabled, who is whose parent) holds while it stays the same.
    uint64_t treeVersion() const { return treeVersion_; }

    // Routines (see routine.h). Started through Component::StartRoutine.
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void StopRoutines(const Object& object);
    size_t routineCount() const;

  private:
    friend class Scene;
    friend class Object;
    friend class Component;
    friend class Lifecycle;

    struct RunningRoutine {
        Object* object;
        Ref<Object> objectRef;
        const Component* owner;
        std::coroutine_handle<Routine::promise_type> handle;
        bool cancelled = false;
        bool resuming = false;
    };
    enum class Phase { Frame, EndOfFrame };

    void QueueStart(Component& component);
    void RunStarts();
    template <class F>
    void ForEachActiveComponent(F&& call);
    void CollectComponents(Object& object, std::vector<Component*>& out);
    // Something changed what a phase calls or its order: an object or component was added, destroyed,
    // activated, deactivated, enabled, disabled or started, or an object moved in its tree or between scenes.
    void TreeChanged() {
        activeStale_ = true;
        treeChangedThisFrame_ = true;
        ++treeVersion_;
    }
    void TickRoutines(Phase phase);
    void TickRoutine(std::coroutine_handle<Routine::promise_type> h, Phase phase);
    void RunUntilWait(std::coroutine_handle<Routine::promise_type> h);
    bool IsDue(const Routine::promise_type& p, Phase phase) const;
    void Stamp(Routine::promise_type& p);
    void Cancel(RunningRoutine& r);
    void FinishIfDone(RunningRoutine& r);
    void QueueDestroy(Object& object);
    void FlushDestroys();
    void Bury(std::unique_ptr<Object> object);
#ifdef QV_INVARIANTS
    void CheckInvariants();
#endif

    Time time_;
    Random random_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::list<RunningRoutine> routines_;  // stable addresses: routines start routines
    RunningRoutine* running_ = nullptr;
    // The components a phase calls, in tree order, kept until the tree changes.
    std::vector<Component*> active_;
    bool activeStale_ = true;
    int walking_ = 0;  // phases under way over active_
    bool treeChangedThisFrame_ = true;
    uint64_t treeVersion_ = 0;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

// Makes `engine` the current one until the scope ends, then the one before it again: a second, small
// engine stepped inside the first one's frame (the reward reel's preview ride) is current only while it
// runs.
class CurrentEngineScope {
  public:
    explicit CurrentEngineScope(Engine& engine);
    ~CurrentEngineScope();
    CurrentEngineScope(const CurrentEngineScope&) = delete;
    CurrentEngineScope& operator=(const CurrentEngineScope&) = delete;

  private:
    Engine* previous_;
};

}  // namespace qv
