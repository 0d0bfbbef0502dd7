// The game's mixer: a tree of groups with levels in decibels, parameters exposed by name, snapshots that
// move the group levels over time, and a fixed budget of voices playing clips or live generators.
//
// Every group has two faders, both in dB: its `level`, which snapshots move, and its exposed-parameter
// fader, which only SetFloat moves ("MusicVolum" → the Music group). A group is heard at level + fader,
// times everything above it, so the player's music and sound settings hold in every snapshot.
// At MIN_DB or below a fader is silence (gain exactly 0).
//
// Threads: everything is called on the main thread except Render, which the audio device calls on its own
// thread. One mutex guards the state; Render never allocates, logs or releases a clip (finished voices keep
// their clip until the main thread's Update or the next Play reuses the slot).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_generator.h"

namespace qv {

struct MixerDescription;

// 1-based serial of a started voice; 0 is no voice. A stopped, finished or stolen voice's id just reads as
// not playing.
using VoiceId = uint64_t;

struct VoiceSettings {
    float volume = 1.0f;  // linear gain, 0..1 (more is allowed and amplifies)
    float pitch = 1.0f;   // playback rate factor (clips only), clamped to 1/16..16
    float pan = 0.0f;     // -1 left .. 0 centre (both sides at full level) .. 1 right
    bool loop = false;
    int group = -1;    // group index from FindGroup; -1 or unknown plays into Master
    int priority = 0;  // voices of lower priority are stolen first
};

enum class VoiceState { None, Playing, Paused };

struct AudioSnapshot {
    std::string name;
    std::map<std::string, float> levels;  // group name → level in dB; groups not named keep their level
};

class AudioMixer {
  public:
    static constexpr int MAX_VOICES = 32;
    static constexpr int MAX_GROUPS = 32;
    static constexpr float MIN_DB = -80.0f;
    static constexpr float MAX_DB = 20.0f;
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;
    static constexpr const char* MASTER = "Master";

    // A mixer with the game's standard layout: Master; Music and Sound under it; "MusicVolum" and
    // "SoundVolum" exposed on them; no snapshots.
    explicit AudioMixer(int sampleRate = DEFAULT_SAMPLE_RATE);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int sampleRate() const { return sampleRate_; }
    // Set by the device once it knows its rate, before it starts pulling.
    void SetSampleRate(int sampleRate);

    // Replaces groups, parameters and snapshots (every voice is stopped). The description must be valid
    // (MixerDescription::Parse checks it).
    void Configure(const MixerDescription& description);

    // --- groups ---
    // Adds a group under `parent` (Master if empty). Returns its index, or -1 if the name is taken, the
    // parent is unknown or the budget is full.
    int AddGroup(const std::string& name, const std::string& parent = MASTER, float levelDb = 0.0f);
    int FindGroup(const std::string& name) const;
    int groupCount() const;
    std::string GroupName(int group) const;
    void SetGroupLevel(int group, float db);
    float GroupLevel(int group) const;
    // The linear gain a voice in the group gets from the whole chain of groups above it.
    float GroupGain(int group) const;

    // --- exposed parameters (dB) ---
    bool ExposeParameter(const std::string& name, const std::string& group);
    // Returns false (and logs) for an unknown name. Values are clamped to MIN_DB..MAX_DB.
    bool SetFloat(const std::string& name, float db);
    bool GetFloat(const std::string& name, float& db) const;

    // --- snapshots ---
    void AddSnapshot(AudioSnapshot snapshot);
    const AudioSnapshot* FindSnapshot(const std::string& name) const;
    // Moves the levels of the snapshot's groups from where they are now to the snapshot's, linearly in dB,
    // over `seconds` of Update time (0 or less: at once). A newer transition takes over from the levels
    // reached. Returns false (and logs) for an unknown snapshot.
    bool TransitionTo(const std::string& snapshot, float seconds);
    const std::string& currentSnapshot() const { return currentSnapshot_; }
    bool isTransitioning() const;

    // Main thread, once a frame with real (unscaled) seconds: advances the transition and releases the
    // clips of voices that ended.
    void Update(float realSeconds);

    // --- voices ---
    // Starts a clip. When all voices are busy the lowest-priority one is stolen, one-shots before loops and
    // live voices, the oldest first. Returns 0 for a null or empty clip.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings = {});
    // Starts a voice that pulls its sound from `generator` for as long as it plays (loop is ignored).
    VoiceId PlayLive(std::shared_ptr<AudioGenerator> generator, const VoiceSettings& settings = {});
    void Stop(VoiceId voice);
    void StopAll();
    void SetPaused(VoiceId voice, bool paused);
    // Volume, pitch, pan, loop, group and priority of a voice that is playing; the change glides over the
    // next rendered block.
    void SetVoiceSettings(VoiceId voice, const VoiceSettings& settings);
    VoiceState State(VoiceId voice) const;
    bool IsPlaying(VoiceId voice) const { return State(voice) == VoiceState::Playing; }
    // Seconds into the clip (clip voices), 0 otherwise.
    float PlaybackTime(VoiceId voice) const;
    int activeVoiceCount() const;

    // --- output ---
    // Mixes `frames` stereo frames (interleaved L R) into `out`, replacing its contents. Values are not
    // clipped. The device calls this on the audio thread; tests and recording call it directly.
    void Render(float* out, int frames);
    // Moves every playing voice on by `frames` exactly as Render would, without making a sample: what a
    // device nobody hears calls instead, so clips still end and loop on time at almost no cost.
    void Advance(int frames);
    std::vector<float> RenderFrames(int frames);

    // dB ↔ linear gain; MIN_DB and below is 0 gain, and gain 0 reads as MIN_DB.
    static float DecibelsToGain(float db);
    static float GainToDecibels(float gain);

  private:
    struct Group;
    struct Parameter;
    struct Voice;
    struct Transition;

    int AddGroupLocked(const std::string& name, int parent, float levelDb);
    int FindGroupLocked(const std::string& name) const;
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;
    Voice& ClaimVoice();
    VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, std::shared_ptr<AudioGenerator> generator,
                       const VoiceSettings& settings);
    void ComputeGroupGains(float* gains) const;
    void MixVoice(Voice& voice, const float* groupGains, float* out, int frames);
    static void TargetGains(const Voice& voice, const float* groupGains, float& left, float& right);
    // Moves a voice on by `frames` without making a sound (ends or loops it as mixing would).
    void MoveOn(Voice& voice, int frames);

    mutable std::mutex mutex_;
    int sampleRate_;
    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
    std::vector<AudioSnapshot> snapshots_;
    std::unique_ptr<Transition> transition_;
    std::string currentSnapshot_;
    std::unique_ptr<Voice[]> voices_;
    uint64_t nextSerial_ = 1;
};

}  // namespace qv
