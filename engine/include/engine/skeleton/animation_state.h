// Plays a skeleton's named animations on numbered tracks. Each track shows one animation at a time;
// higher tracks are applied over lower ones (a rider's look-around over the riding pose). Setting a new
// animation on a busy track crossfades from the old one over the document's mix time; queued animations
// start after a delay measured on the previous one's track time.
//
//   state.SetAnimation(0, "die", false);          // ends on its last pose, completes once
//   state.AddAnimation(0, "idle3", true, 0.0f);   // after "die" has played through
//   state.onEvent = [](TrackEntry& e, const SkeletonEvent& ev) { ... };
//   state.Update(dt); state.Apply(skeleton); skeleton.UpdateWorldTransforms();
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

namespace qv {

// One animation playing, or waiting, on a track. Pointers handed out stay valid while the entry is on its
// track (current, queued or fading out); after onEnd they are not to be used.
struct TrackEntry {
    int track = 0;
    int animation = -1;  // index in the document
    std::string name;
    bool loop = false;
    float duration = 0.0f;     // seconds of animation time
    float delay = 0.0f;        // queued: starts when the previous entry's trackTime reaches this
    float trackTime = 0.0f;    // seconds this entry has played (negative while it waits)
    float timeScale = 1.0f;    // this entry's speed; multiplies the state's
    float alpha = 1.0f;        // how much of the lower tracks' pose it replaces
    float mixDuration = 0.0f;  // crossfade in from `mixingFrom`, seconds
    float mixTime = 0.0f;
    bool completed = false;  // a non-looping entry reached its end
    std::shared_ptr<TrackEntry> mixingFrom;
    std::shared_ptr<TrackEntry> next;

    // The time the animation is sampled at: wrapped for a loop, held at the end otherwise.
    float AnimationTime() const;
    // 0..1: how far the crossfade from `mixingFrom` has gone (1 without one).
    float MixWeight() const;
};

class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    float timeScale = 1.0f;  // every track's speed; 0 holds the pose

    // Replaces the track's animation now (crossfading from a started one). Queued entries are dropped.
    // Unknown name: logged, nullptr, the track unchanged.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    // Queues after the track's last entry. `delay` counts from the last entry's start; 0 or less is
    // relative to its end (minus the crossfade), so 0 follows on without a pause. On an empty track it
    // starts after `delay`.
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();

    TrackEntry* GetCurrent(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances every track by `deltaSeconds` of the caller's clock, firing callbacks.
    void Update(float deltaSeconds);
    // Poses the skeleton: the setup pose, then every track in order. Call UpdateWorldTransforms after.
    void Apply(Skeleton& skeleton) const;

    // Callbacks, called from Update (or Set/Clear for onEnd). An entry starts when it becomes current and its
    // delay has passed; completes at the end of every loop (once for a non-looping entry); ends when it
    // leaves its track for good.
    std::function<void(TrackEntry&)> onStart;
    std::function<void(TrackEntry&)> onComplete;
    std::function<void(TrackEntry&)> onEnd;
    std::function<void(TrackEntry&, const SkeletonEvent&)> onEvent;

  private:
    std::shared_ptr<TrackEntry> NewEntry(int track, const std::string& name, bool loop);
    void Advance(TrackEntry& entry, float delta, bool fireEvents);
    void AdvanceMix(TrackEntry& entry, float delta);
    void EndChain(std::shared_ptr<TrackEntry> entry, bool withQueue);
    void ApplyEntry(const TrackEntry& entry, float alpha, Skeleton& skeleton) const;

    // The pose under the track being applied: what a crossfade fades unkeyed parts back to.
    mutable std::vector<BonePose> lowerBones_;
    mutable std::vector<SlotPose> lowerSlots_;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
};

}  // namespace qv
