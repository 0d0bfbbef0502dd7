/*
 * Plays skeleton animations on numbered tracks and blends them into one pose. Each track holds its
 * current entry, whose next leads to the queued entries and whose mixingFrom leads to those fading
 * out under it. Update moves time, hands over to queued entries and fires the callbacks. Apply
 * only reads that state and rebuilds the pose from the setup pose, laying later tracks over
 * earlier ones.
 */
#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log.h"

namespace qv {

namespace {

// Below this share of a crossfade the old animation still decides which attachments show.
constexpr float ATTACHMENT_THRESHOLD = 0.5f;

}  // namespace

// With a duration of 2 and a trackTime of 5, a loop is at 1 and a single play is held at 2. A
// negative trackTime, an entry still waiting to start, counts as 0.
float TrackEntry::AnimationTime() const {
    float t = std::max(0.0f, trackTime);
    if (duration <= 0.0f) return 0.0f;
    if (loop) return std::fmod(t, duration);
    return std::min(t, duration);
}

// The share of the new animation in a crossfade: 0.1 into a mix of 0.4 gives 0.25. A mix without
// length counts as finished, which also avoids dividing by zero.
float TrackEntry::MixWeight() const {
    if (!mixingFrom || mixDuration <= 0.0f) return 1.0f;
    return Clamp01(mixTime / mixDuration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

// Returns nullptr for an unknown name. Callers create the entry before they touch the track, so a
// wrong name leaves what is playing as it was.
std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const std::string& name, bool loop) {
    int index = data_->FindAnimation(name);
    if (index < 0) {
        Log::Error("skeleton " + data_->file() + " has no animation '" + name + "' (track " +
                   std::to_string(track) + ")");
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->track = track;
    e->animation = index;
    e->name = name;
    e->loop = loop;
    e->duration = data_->animations()[static_cast<size_t>(index)].Duration();
    return e;
}

// The track keeps ownership; the pointer is good only while the entry is still linked there.
TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[static_cast<size_t>(track)].get();
}

void AnimationState::EndChain(std::shared_ptr<TrackEntry> entry, bool withQueue) {
    // Ends an entry and everything fading out under it (and, when asked, everything queued after it).
    while (entry) {
        // The queue ends from its back: with B and C queued after A, onEnd comes for C, B, then A,
        // and after that for what A was fading from.
        if (withQueue) EndChain(entry->next, true);
        entry->next.reset();
        // Unlinked before onEnd, so the callback sees an entry that is already detached.
        auto from = std::move(entry->mixingFrom);
        if (onEnd) onEnd(*entry);
        entry = std::move(from);
    }
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    if (track < 0) {
        Log::Error("no track " + std::to_string(track) + " for animation '" + name + "'");
        return nullptr;
    }
    auto entry = NewEntry(track, name, loop);
    if (!entry) return nullptr;
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(static_cast<size_t>(track) + 1);
    auto& slot = tracks_[static_cast<size_t>(track)];
    if (auto old = std::move(slot)) {
        // Setting an animation discards whatever was queued on the track.
        EndChain(std::move(old->next), true);
        if (old->trackTime >= 0.0f) {
            // A started animation fades out under the new one.
            entry->mixingFrom = old;
            entry->mixDuration = data_->MixDuration(old->name, name);
        } else {
            // A negative trackTime means the entry was still waiting and never showed, so there is
            // nothing to fade from.
            EndChain(old, false);
        }
    }
    slot = entry;
    if (onStart) onStart(*entry);
    return entry.get();
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    if (track < 0) {
        Log::Error("no track " + std::to_string(track) + " for animation '" + name + "'");
        return nullptr;
    }
    if (track >= static_cast<int>(tracks_.size()) || !tracks_[static_cast<size_t>(track)]) {
        auto entry = NewEntry(track, name, loop);
        if (!entry) return nullptr;
        if (track >= static_cast<int>(tracks_.size())) tracks_.resize(static_cast<size_t>(track) + 1);
        // On an empty track the delay is kept as negative time that Advance counts up to zero: 0.5
        // starts at -0.5. No delay gives -0.0, which passes the test below and starts at once.
        entry->trackTime = -std::max(0.0f, delay);
        tracks_[static_cast<size_t>(track)] = entry;
        if (entry->trackTime >= 0.0f && onStart) onStart(*entry);
        return entry.get();
    }
    auto entry = NewEntry(track, name, loop);
    if (!entry) return nullptr;
    TrackEntry* last = tracks_[static_cast<size_t>(track)].get();
    while (last->next) last = last->next.get();
    float mix = data_->MixDuration(last->name, name);
    // A positive delay counts from the start of the previous entry. Otherwise it counts from the
    // point where the crossfade would end with that clip: duration 2, mix 0.2 and delay -0.3 give
    // 1.5.
    entry->delay = delay > 0.0f ? delay : std::max(0.0f, last->duration - mix + delay);
    last->next = entry;
    return entry.get();
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    EndChain(std::move(tracks_[static_cast<size_t>(track)]), true);
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
    tracks_.clear();
}

void AnimationState::Advance(TrackEntry& e, float delta, bool fireEvents) {
    float before = e.trackTime;
    e.trackTime += delta;
    // Only the time after the start counts: from -0.1 with a step of 0.3, the entry starts and
    // covers 0 to 0.2.
    if (before < 0.0f) {
        if (e.trackTime < 0.0f) return;
        if (onStart) onStart(e);
        before = 0.0f;
    }
    float after = e.trackTime;
    if (after <= before) return;
    const float d = e.duration;
    const SkeletonClip& clip = data_->animations()[static_cast<size_t>(e.animation)];

    if (fireEvents && onEvent && !clip.events.empty()) {
        if (e.loop && d > 0.0f) {
            // Each pass through the loop fires its events once: [start, end) of every pass crossed.
            int firstPass = static_cast<int>(std::floor(before / d));
            int lastPass = static_cast<int>(std::floor(after / d));
            for (int pass = firstPass; pass <= lastPass; ++pass) {
                // With a duration of 1, a step from 0.8 to 2.3 covers 0.8 to 1, 0 to 1, and 0 to
                // 0.3.
                float from = std::max(0.0f, before - pass * d), to = std::min(d, after - pass * d);
                for (const SkeletonEvent& ev : clip.events)
                    if (ev.time >= from && ev.time < to) onEvent(e, ev);
            }
        } else {
            for (const SkeletonEvent& ev : clip.events) {
                bool inside = ev.time >= before && ev.time < after && ev.time < d;
                // The ranges leave out their end, so an event exactly at the clip's end needs this
                // case; it fires in the step that reaches the end.
                bool atEnd = ev.time == d && before < d && after >= d;
                if (inside || atEnd) onEvent(e, ev);
            }
        }
    }

    if (e.loop) {
        if (d > 0.0f && std::floor(after / d) > std::floor(before / d) && onComplete) {
            // Completes once per boundary crossed: the step from 0.8 to 2.3 gives two.
            int passes = static_cast<int>(std::floor(after / d) - std::floor(before / d));
            for (int i = 0; i < passes; ++i) onComplete(e);
        }
    } else if (!e.completed && after >= d) {
        // Time keeps running past the end of a single play, so the flag keeps onComplete from
        // repeating.
        e.completed = true;
        if (onComplete) onComplete(e);
    }
}

void AnimationState::AdvanceMix(TrackEntry& e, float delta) {
    if (!e.mixingFrom) return;
    TrackEntry& from = *e.mixingFrom;
    // The old animation keeps moving while it fades, but its events and completions are over.
    from.trackTime += delta * from.timeScale;
    // An interrupted crossfade leaves a chain of fades, and each of them advances.
    AdvanceMix(from, delta);
    e.mixTime += delta;
    // When the mix is over, the old entry ends together with everything still fading beneath it.
    if (e.mixTime >= e.mixDuration) EndChain(std::move(e.mixingFrom), false);
}

void AnimationState::Update(float deltaSeconds) {
    for (auto& slot : tracks_) {
        if (!slot) continue;
        float delta = deltaSeconds * timeScale;  // the state's time; crossfades run on it
        float d = delta * slot->timeScale;       // the current entry's time
        // Hand over to queued entries whose delay falls inside this step.
        while (slot->next && slot->trackTime + d >= slot->next->delay) {
            auto next = slot->next;
            // The old entry gets just the time up to the handover, and the rest goes to the next.
            // At 1.9 with a delay of 2 and a step of 0.3, used is 0.1 and two thirds of delta
            // remain.
            float used = std::max(0.0f, next->delay - slot->trackTime);
            Advance(*slot, used, true);
            delta *= d > 0.0f ? 1.0f - used / d : 0.0f;
            auto old = std::exchange(slot, next);
            // next is about to own old through mixingFrom; if old kept owning next, the two shared
            // pointers would keep each other alive for good.
            old->next.reset();
            next->mixingFrom = old;
            next->mixDuration = data_->MixDuration(old->name, next->name);
            if (onStart) onStart(*next);
            d = delta * slot->timeScale;
        }
        AdvanceMix(*slot, delta);
        Advance(*slot, d, true);
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    skeleton.SetToSetupPose();
    for (const auto& entry : tracks_) {
        if (!entry || entry->trackTime < 0.0f) continue;
        // The pose before this track, which ApplyEntry fades back to. These members are
        // overwritten for each track even though Apply is const, so one state must not be applied
        // from two threads at once.
        lowerBones_ = skeleton.bones();
        lowerSlots_ = skeleton.slots();
        ApplyEntry(*entry, Clamp01(entry->alpha), skeleton);
    }
}

void AnimationState::ApplyEntry(const TrackEntry& e, float alpha, Skeleton& skeleton) const {
    float a = alpha;
    if (e.mixingFrom && e.mixingFrom->animation >= 0) {
        // The oldest animation of the chain is laid down first, and each newer one is blended over
        // it by its own mix weight.
        ApplyEntry(*e.mixingFrom, alpha, skeleton);
        a = alpha * e.MixWeight();
        // What the old animation moved and the new one does not key drifts back to the pose beneath.
        const ClipIndex& mine = data_->IndexOf(e.animation);
        const ClipIndex& theirs = data_->IndexOf(e.mixingFrom->animation);
        auto& bones = skeleton.bones();
        for (size_t b = 0; b < bones.size(); ++b) {
            // Keeps only the channels that the old animation keys and the new one does not;
            // channels keyed by both are blended further down.
            uint8_t only = theirs.boneKeys[b] & ~mine.boneKeys[b];
            if (!only) continue;
            if (only & ClipIndex::ROTATE)
                bones[b].rotation = LerpF(bones[b].rotation, lowerBones_[b].rotation, a);
            if (only & ClipIndex::TRANSLATE)
                bones[b].position = Lerp(bones[b].position, lowerBones_[b].position, a);
            if (only & ClipIndex::SCALE) bones[b].scale = Lerp(bones[b].scale, lowerBones_[b].scale, a);
        }
        auto& slots = skeleton.slots();
        for (size_t s = 0; s < slots.size(); ++s) {
            uint8_t only = theirs.slotKeys[s] & ~mine.slotKeys[s];
            if (only & ClipIndex::COLOR) slots[s].color = Lerp(slots[s].color, lowerSlots_[s].color, a);
            // An attachment cannot be blended, so it switches over at the threshold.
            if ((only & ClipIndex::ATTACHMENT) && a >= ATTACHMENT_THRESHOLD)
                slots[s].attachment = lowerSlots_[s].attachment;
        }
    }
    if (a <= 0.0f) return;

    const SkeletonClip& clip = data_->animations()[static_cast<size_t>(e.animation)];
    const ClipIndex& index = data_->IndexOf(e.animation);
    const float t = e.AnimationTime();
    const auto& setup = data_->bones();
    auto& bones = skeleton.bones();
    for (size_t i = 0; i < clip.bones.size(); ++i) {
        const BoneTimeline& tl = clip.bones[i];
        // Timelines are stored per clip; the index gives the skeleton bone each one belongs to.
        size_t b = static_cast<size_t>(index.timelineBones[i]);
        BonePose& pose = bones[b];
        // Rotation and position keys are offsets from the setup pose, and the blend starts from
        // the pose already laid down.
        if (!tl.rotate.empty())
            pose.rotation = LerpF(pose.rotation, setup[b].rotation + SampleKeys(tl.rotate, t), a);
        if (!tl.translate.empty())
            pose.position = Lerp(pose.position, setup[b].position + SampleKeys(tl.translate, t), a);
        if (!tl.scale.empty()) {
            Vec2 s = SampleKeys(tl.scale, t);
            // Scale keys multiply the setup scale: setup 2 and key 1.5 aim at 3, and from a pose
            // of 2 with a weight of 0.5 the result is 2.5.
            pose.scale = Lerp(pose.scale, {setup[b].scale.x * s.x, setup[b].scale.y * s.y}, a);
        }
    }
    auto& slots = skeleton.slots();
    for (size_t i = 0; i < clip.slots.size(); ++i) {
        const SlotTimeline& tl = clip.slots[i];
        SlotPose& pose = slots[static_cast<size_t>(index.timelineSlots[i])];
        // Colour keys replace the setup colour instead of adding to it.
        if (!tl.color.empty()) pose.color = Lerp(pose.color, SampleKeys(tl.color, t), a);
        if (!tl.attachment.empty() && a >= ATTACHMENT_THRESHOLD)
            pose.attachment = SampleKeys(tl.attachment, t);
    }
}

}  // namespace qv
