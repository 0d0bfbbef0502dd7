#include "engine/engine.h"

#include <algorithm>
#include <cstdlib>

#include "engine/log.h"
#include "engine/object.h"

namespace qv {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(uint64_t seed) : random_(seed), previous_(gCurrent) {
    gCurrent = this;
}

Engine::~Engine() {
    // The game is shutting down: every object is destroyed with its callbacks, then the memory goes.
    for (auto& scene : scenes_)
        while (!scene->roots_.empty()) scene->DestroyImmediate(*scene->roots_.back());
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    graveyard_.clear();
    scenes_.clear();
    systems_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::Current() {
    return gCurrent;
}

CurrentEngineScope::CurrentEngineScope(Engine& engine) : previous_(gCurrent) {
    gCurrent = &engine;
}

CurrentEngineScope::~CurrentEngineScope() {
    gCurrent = previous_;
}

Scene& Engine::CreateScene(const std::string& name, bool withPhysics) {
    scenes_.push_back(std::make_unique<Scene>(*this, name, withPhysics));
    TreeChanged();
    return *scenes_.back();
}

Scene* Engine::FindScene(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

void Engine::CollectComponents(Object& object, std::vector<Component*>& out) {
    if (!object.activeSelf_ || object.isDestroyed()) return;
    for (auto& c : object.components_)
        if (c->started_ && c->isActiveAndEnabled()) out.push_back(c.get());
    for (auto& child : object.children_) CollectComponents(*child, out);
}

template <class F>
void Engine::ForEachActiveComponent(F&& call) {
    // A snapshot, so that callbacks may create and destroy freely: what they add waits for the next phase,
    // what they disable or destroy is skipped, and destroyed memory outlives the frame. The snapshot is kept
    // from phase to phase until the tree changes; a phase run from inside another's callback (an
    // application event) takes a snapshot of its own.
    if (walking_ > 0) {
        std::vector<Component*> list;
        for (auto& scene : scenes_)
            for (auto& root : scene->roots_) CollectComponents(*root, list);
        for (Component* c : list)
            if (c->isActiveAndEnabled()) call(*c);
        return;
    }
    if (activeStale_) {
        active_.clear();
        for (auto& scene : scenes_)
            for (auto& root : scene->roots_) CollectComponents(*root, active_);
        activeStale_ = false;
    }
    ++walking_;
    for (size_t i = 0; i < active_.size(); ++i)
        if (active_[i]->isActiveAndEnabled()) call(*active_[i]);
    --walking_;
}

void Engine::QueueStart(Component& component) {
    if (component.startQueued_ || component.started_) return;
    component.startQueued_ = true;
    startQueue_.push_back(component.ref());
}

void Engine::RunStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again on its next enable
            c->started_ = true;
            TreeChanged();
            c->OnStarted();
        }
    }
}

void Engine::Frame(float realDeltaSeconds) {
    time_.unscaledDeltaTime = std::clamp(realDeltaSeconds, 0.0f, time_.maximumDeltaTime);
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    ++time_.frameCount;

    // By index: a system may be added on first use from inside another's callback (the tween player).
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame(*this);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update(*this);

    fixedAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    while (fixedAccumulator_ >= step * (1.0 - 1e-6)) {
        float frameDelta = time_.deltaTime;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.inFixedStep = true;
        RunStarts();
        ForEachActiveComponent([](Component& c) { c.FixedStep(); });
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        time_.fixedTime += step;
        fixedAccumulator_ -= step;
    }

    RunStarts();
    ForEachActiveComponent([](Component& c) { c.Frame(); });
    TickRoutines(Phase::Frame);
    RunStarts();
    ForEachActiveComponent([](Component& c) { c.LateFrame(); });

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render(*this);

    TickRoutines(Phase::EndOfFrame);
    FlushDestroys();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame(*this);
    graveyard_.clear();
#ifdef QV_INVARIANTS
    CheckInvariants();
#endif
    treeChangedThisFrame_ = false;
}

#ifdef QV_INVARIANTS
namespace {
void Broken(const std::string& message) {
    Log::Error(message);
    std::abort();
}

void CheckTree(const Object& o, const Scene& scene, const Object* parent, bool ancestorsActive) {
    // The message is only put together when something is broken: this runs over every object each frame.
    auto broken = [&o](const char* what) {
        Broken("invariant broken at object '" + o.name() + "': " + what);
    };
    if (o.isDestroyed()) broken("a destroyed object is still in its scene");
    if (&o.scene() != &scene) broken("it names another scene than the one holding it");
    if (o.parent() != parent) broken("its parent link does not match its place");
    const bool active = ancestorsActive && o.activeSelf();
    for (auto& c : o.components()) {
        if (&c->object() != &o) broken("a component names another object");
        if (c->isActiveAndEnabled() && !active) broken("a component is enabled on an inactive object");
    }
    for (auto& child : o.children()) CheckTree(*child, scene, &o, active);
}
}  // namespace

// Switched on in test builds: the structural promises every frame relies on. Only a change to the tree can
// break them, so they are checked after each frame that changed it (and every sixteenth frame besides);
// after every frame, the kept snapshot of components must be what a fresh walk finds.
void Engine::CheckInvariants() {
    if (treeChangedThisFrame_ || time_.frameCount % 16 == 0)
        for (auto& scene : scenes_)
            for (auto& root : scene->roots_) CheckTree(*root, *scene, nullptr, true);
    if (activeStale_) return;
    std::vector<Component*> fresh;
    for (auto& scene : scenes_)
        for (auto& root : scene->roots_) CollectComponents(*root, fresh);
    if (fresh != active_)
        Broken("the components a phase calls changed without the tree being marked changed");
}
#endif

void Engine::RunFrames(int count) {
    const float dt = 1.0f / static_cast<float>(std::max(1, time_.targetFrameRate));
    for (int i = 0; i < count && !quitRequested_; ++i) Frame(dt);
}

void Engine::SendApplicationPause(bool paused) {
    ForEachActiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
    ForEachActiveComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::SendApplicationQuit() {
    ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

// --- destruction -----------------------------------------------------------------------------------------

void Engine::QueueDestroy(Object& object) {
    if (object.destroyQueued_ || object.isDestroyed()) return;
    object.destroyQueued_ = true;
    destroyQueue_.push_back(object.ref());
}

void Engine::FlushDestroys() {
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& ref : batch)
            if (Object* o = ref.Get()) o->scene().DestroyImmediate(*o);
    }
}

void Engine::Bury(std::unique_ptr<Object> object) {
    graveyard_.push_back(std::move(object));
}

// --- routines --------------------------------------------------------------------------------------------

void Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return;
    Object& object = owner.object();
    if (object.isDestroyed() || !object.activeInHierarchy()) {
        Log::Warning("Routine not started: object '" + object.name() + "' is inactive");
        return;
    }
    routines_.push_back({&object, object.ref(), &owner, routine.Release()});
    RunningRoutine* entry = &routines_.back();
    RunningRoutine* outer = running_;
    running_ = entry;
    RunUntilWait(entry->handle);
    running_ = outer;
    FinishIfDone(*entry);
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r.owner == &owner) Cancel(r);
}

void Engine::StopRoutines(const Object& object) {
    for (auto& r : routines_)
        if (r.object == &object) Cancel(r);
}

size_t Engine::routineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) {
        return r.handle && !r.cancelled;
    }));
}

void Engine::Cancel(RunningRoutine& r) {
    r.cancelled = true;
    // A routine cannot free its own frame while it runs; the one running now is freed when it suspends.
    if (r.handle && &r != running_ && !r.resuming) {
        r.handle.destroy();
        r.handle = {};
    }
}

void Engine::FinishIfDone(RunningRoutine& r) {
    if (r.handle && (r.cancelled || r.handle.done())) {
        r.handle.destroy();
        r.handle = {};
    }
}

void Engine::Stamp(Routine::promise_type& p) {
    p.frame = time_.frameCount;
    if (p.wait == Routine::Wait::GameSeconds) p.deadline = time_.time + p.amount;
    if (p.wait == Routine::Wait::RealSeconds) p.deadline = time_.unscaledTime + p.amount;
}

void Engine::RunUntilWait(std::coroutine_handle<Routine::promise_type> h) {
    for (;;) {
        h.resume();
        if (h.done() || running_->cancelled) return;
        auto& p = h.promise();
        if (p.wait != Routine::Wait::Child) {
            Stamp(p);
            return;
        }
        RunUntilWait(p.child);
        if (running_->cancelled || !p.child.done()) return;
        p.child.destroy();
        p.child = {};
        p.wait = Routine::Wait::None;
    }
}

bool Engine::IsDue(const Routine::promise_type& p, Phase phase) const {
    using W = Routine::Wait;
    if (p.wait == W::EndOfFrame) return phase == Phase::EndOfFrame;
    if (phase != Phase::Frame || time_.frameCount <= p.frame) return false;
    switch (p.wait) {
        case W::GameSeconds:
            return time_.time >= p.deadline;
        case W::RealSeconds:
            return time_.unscaledTime >= p.deadline;
        case W::Frame:
            return true;
        default:
            return false;
    }
}

void Engine::TickRoutine(std::coroutine_handle<Routine::promise_type> h, Phase phase) {
    auto& p = h.promise();
    if (p.wait == Routine::Wait::Child) {
        TickRoutine(p.child, phase);
        if (running_->cancelled || !p.child.done()) return;
        p.child.destroy();
        p.child = {};
        p.wait = Routine::Wait::None;
        RunUntilWait(h);
        return;
    }
    if (IsDue(p, phase)) RunUntilWait(h);
}

void Engine::TickRoutines(Phase phase) {
    // Entries started during this pass are appended to the list and visited too; they have just run to
    // their first wait, which is never due in the frame it began.
    for (auto it = routines_.begin(); it != routines_.end(); ++it) {
        RunningRoutine& r = *it;
        if (!r.handle) continue;
        if (!r.objectRef) r.cancelled = true;
        if (!r.cancelled) {
            running_ = &r;
            r.resuming = true;
            TickRoutine(r.handle, phase);
            r.resuming = false;
            running_ = nullptr;
        }
        FinishIfDone(r);
    }
    routines_.remove_if([](const RunningRoutine& r) { return !r.handle; });
}

}  // namespace qv
