/*
 * Mixes a fixed set of voices, fed by clips or live generators, into interleaved stereo. Voices
 * play into a tree of groups whose gains multiply down from the root; snapshots move one level of
 * a group and exposed parameters another. Public calls and Render share state under one mutex, so
 * a voice changes between rendered buffers and not within one. Render or Advance moves voices on
 * and marks ended clips Finished; Update, called once a frame, moves the snapshot transition and
 * releases what those voices held.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "engine/audio/mixer_description.h"
#include "engine/log.h"

namespace qv {

namespace {
// Render works in blocks this long: gains glide linearly across a block, which is short enough (5 ms at
// 48 kHz) that a snapshot moving in per-frame steps is heard as a smooth fade.
constexpr int BLOCK = 256;
}  // namespace

// The two levels are kept apart so that a snapshot does not undo a volume set through a parameter;
// as gains they multiply, so -6 dB and -4 dB together make -10 dB. The parent is an index into
// groups_, -1 for the root.
struct AudioMixer::Group {
    std::string name;
    int parent = -1;
    float levelDb = 0.0f;  // moved by snapshots
    float faderDb = 0.0f;  // moved by exposed parameters
};

// Several names may lead to the same group; they then share its fader, and the last value written
// counts.
struct AudioMixer::Parameter {
    std::string name;
    int group = 0;
};

// Parallel arrays: entry i of groups, from and to belongs together. The levels are copied from the
// snapshot, so replacing that snapshot later does not disturb a running transition.
struct AudioMixer::Transition {
    std::vector<int> groups;
    std::vector<float> from, to;
    float seconds = 0.0f;
    double elapsed = 0.0;
};

// A started voice has either a clip or a generator, not both. It goes between Playing and Paused;
// a clip that reaches its end makes it Finished, and Update then makes it Free.
struct AudioMixer::Voice {
    enum class State { Free, Playing, Paused, Finished };
    State state = State::Free;
    // The id given to the caller, 0 for none. It outlives the sound until the slot is stopped or
    // reused, so a matching serial alone does not mean that the voice still plays.
    VoiceId serial = 0;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<AudioGenerator> generator;
    VoiceSettings settings;
    double position = 0.0;  // frames into the clip
    float gainL = 0.0f, gainR = 0.0f;
    bool fresh = true;  // first block starts at its gains instead of gliding up from 0
};

// Every 20 dB is a factor of ten: 20 dB gives 10, 6 dB about 2. At MIN_DB and below the gain is
// exactly 0, which lets MixVoice skip the voice.
float AudioMixer::DecibelsToGain(float db) {
    return db <= MIN_DB ? 0.0f : std::pow(10.0f, db / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
    if (gain <= 0.0f) return MIN_DB;
    return std::max(MIN_DB, 20.0f * std::log10(gain));
}

// The rate is a divisor in the pitch step, so it is kept at 1 or more. The standard description is
// applied at once, so that group 0 exists before a voice can start.
AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(std::max(1, sampleRate)), voices_(std::make_unique<Voice[]>(MAX_VOICES)) {
    Configure(MixerDescription::Standard());
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::SetSampleRate(int sampleRate) {
    std::lock_guard lock(mutex_);
    // Positions count frames of the clip and the step is worked out anew for each block, so voices
    // already playing keep their place and pitch.
    sampleRate_ = std::max(1, sampleRate);
}

// Voices refer to groups by index, so they are stopped before the groups are replaced. StopAll and
// TransitionTo take the lock themselves and therefore stand outside the block that holds it.
void AudioMixer::Configure(const MixerDescription& description) {
    StopAll();
    {
        std::lock_guard lock(mutex_);
        groups_.clear();
        parameters_.clear();
        snapshots_.clear();
        transition_.reset();
        currentSnapshot_.clear();
        // A parent must be listed before its children. The first group becomes the root whatever
        // parent it names; a later one whose parent is not found is left out.
        for (auto& g : description.groups) AddGroupLocked(g.name, FindGroupLocked(g.parent), g.level);
        if (groups_.empty()) AddGroupLocked(MASTER, -1, 0.0f);
        for (auto& p : description.parameters) {
            int group = FindGroupLocked(p.group);
            if (group >= 0) parameters_.push_back({p.name, group});
        }
        snapshots_ = description.snapshots;
    }
    if (!description.startSnapshot.empty()) TransitionTo(description.startSnapshot, 0.0f);
}

// --- groups ----------------------------------------------------------------------------------------------

int AudioMixer::AddGroupLocked(const std::string& name, int parent, float levelDb) {
    // The limit on the number of groups also protects the arrays of MAX_GROUPS gains that Render,
    // Advance and GroupGain keep on the stack.
    if (name.empty() || FindGroupLocked(name) >= 0 || static_cast<int>(groups_.size()) >= MAX_GROUPS)
        return -1;
    // Only the first group may be without a parent, so the tree has a single root at index 0.
    if (!groups_.empty() && parent < 0) return -1;
    groups_.push_back({name, parent, std::clamp(levelDb, MIN_DB, MAX_DB), 0.0f});
    return static_cast<int>(groups_.size()) - 1;
}

int AudioMixer::FindGroupLocked(const std::string& name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AudioMixer::AddGroup(const std::string& name, const std::string& parent, float levelDb) {
    std::lock_guard lock(mutex_);
    // No parent given means the group named MASTER; if the configured root has another name and no
    // group is called that, the call fails with -1.
    int p = FindGroupLocked(parent.empty() ? std::string(MASTER) : parent);
    if (p < 0) return -1;
    return AddGroupLocked(name, p, levelDb);
}

int AudioMixer::FindGroup(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return FindGroupLocked(name);
}

int AudioMixer::groupCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(groups_.size());
}

std::string AudioMixer::GroupName(int group) const {
    std::lock_guard lock(mutex_);
    return group >= 0 && group < static_cast<int>(groups_.size()) ? groups_[group].name : std::string();
}

// A running transition that includes this group overwrites the level at the next Update.
void AudioMixer::SetGroupLevel(int group, float db) {
    std::lock_guard lock(mutex_);
    if (group >= 0 && group < static_cast<int>(groups_.size()))
        groups_[group].levelDb = std::clamp(db, MIN_DB, MAX_DB);
}

float AudioMixer::GroupLevel(int group) const {
    std::lock_guard lock(mutex_);
    return group >= 0 && group < static_cast<int>(groups_.size()) ? groups_[group].levelDb : MIN_DB;
}

// Call with the lock held and room for MAX_GROUPS gains. With the root at -20 dB and its child at
// -20 dB, the child's gain is 0.1 * 0.1 = 0.01.
void AudioMixer::ComputeGroupGains(float* gains) const {
    // Parents are declared before their children, so one pass in order suffices.
    for (size_t i = 0; i < groups_.size(); ++i) {
        const Group& g = groups_[i];
        float own = DecibelsToGain(g.levelDb) * DecibelsToGain(g.faderDb);
        gains[i] = g.parent >= 0 ? gains[g.parent] * own : own;
    }
}

float AudioMixer::GroupGain(int group) const {
    std::lock_guard lock(mutex_);
    if (group < 0 || group >= static_cast<int>(groups_.size())) return 0.0f;
    float gains[MAX_GROUPS];
    ComputeGroupGains(gains);
    return gains[group];
}

// --- parameters ------------------------------------------------------------------------------------------

bool AudioMixer::ExposeParameter(const std::string& name, const std::string& group) {
    std::lock_guard lock(mutex_);
    int g = FindGroupLocked(group);
    if (g < 0 || name.empty()) return false;
    for (auto& p : parameters_)
        if (p.name == name) return false;
    parameters_.push_back({name, g});
    return true;
}

bool AudioMixer::SetFloat(const std::string& name, float db) {
    std::lock_guard lock(mutex_);
    for (auto& p : parameters_)
        if (p.name == name) {
            // A value that is not finite mutes the group, plus infinity included: clamp alone
            // would let NaN into the gains and from there into the whole mix.
            groups_[p.group].faderDb = std::isfinite(db) ? std::clamp(db, MIN_DB, MAX_DB) : MIN_DB;
            return true;
        }
    Log::Warning("AudioMixer: no exposed parameter named '" + name + "'");
    return false;
}

// When the name is unknown, db keeps the value the caller gave it.
bool AudioMixer::GetFloat(const std::string& name, float& db) const {
    std::lock_guard lock(mutex_);
    for (auto& p : parameters_)
        if (p.name == name) {
            db = groups_[p.group].faderDb;
            return true;
        }
    return false;
}

// --- snapshots -------------------------------------------------------------------------------------------

void AudioMixer::AddSnapshot(AudioSnapshot snapshot) {
    std::lock_guard lock(mutex_);
    for (auto& s : snapshots_)
        if (s.name == snapshot.name) {
            s = std::move(snapshot);
            return;
        }
    snapshots_.push_back(std::move(snapshot));
}

const AudioSnapshot* AudioMixer::FindSnapshot(const std::string& name) const {
    std::lock_guard lock(mutex_);
    for (auto& s : snapshots_)
        if (s.name == name) return &s;
    return nullptr;
}

bool AudioMixer::TransitionTo(const std::string& name, float seconds) {
    std::lock_guard lock(mutex_);
    const AudioSnapshot* snapshot = nullptr;
    for (auto& s : snapshots_)
        if (s.name == name) snapshot = &s;
    if (!snapshot) {
        Log::Warning("AudioMixer: no snapshot named '" + name + "'");
        return false;
    }
    auto t = std::make_unique<Transition>();
    for (auto& [groupName, db] : snapshot->levels) {
        int g = FindGroupLocked(groupName);
        // Groups the mixer does not have are passed over; groups the snapshot does not name keep
        // their present level.
        if (g < 0) continue;
        t->groups.push_back(g);
        // Starting from the present level makes an interrupted fade carry on without a jump: a
        // fade from 0 to -20 dB replaced halfway continues from -10 dB.
        t->from.push_back(groups_[g].levelDb);
        t->to.push_back(std::clamp(db, MIN_DB, MAX_DB));
    }
    // Names the target from the start of the fade, not from its end.
    currentSnapshot_ = name;
    t->seconds = std::isfinite(seconds) ? seconds : 0.0f;
    // Zero, negative or non-finite times take effect here, without waiting for Update, and also
    // drop a fade still running.
    if (t->seconds <= 0.0f) {
        for (size_t i = 0; i < t->groups.size(); ++i) groups_[t->groups[i]].levelDb = t->to[i];
        transition_.reset();
    } else {
        transition_ = std::move(t);
    }
    return true;
}

bool AudioMixer::isTransitioning() const {
    std::lock_guard lock(mutex_);
    return transition_ != nullptr;
}

void AudioMixer::Update(float realSeconds) {
    // Clips of finished voices are released here, on the main thread, outside the lock.
    std::shared_ptr<const AudioClip> released[MAX_VOICES];
    std::shared_ptr<AudioGenerator> releasedGenerators[MAX_VOICES];
    {
        std::lock_guard lock(mutex_);
        if (transition_) {
            Transition& t = *transition_;
            // Negative and NaN frame times count as 0, so a transition does not run backwards.
            t.elapsed += std::max(0.0, static_cast<double>(realSeconds));
            // Frame times in float do not add up to the transition exactly; a tenth of a millisecond short
            // is there.
            bool done = t.elapsed >= t.seconds - 1e-4;
            // The fade is linear in decibels: from -20 to 0 dB over 2 s, 0.5 s gives k = 0.25 and
            // -15 dB. At the end the exact target is written, free of rounding.
            float k = done ? 1.0f : static_cast<float>(t.elapsed / t.seconds);
            for (size_t i = 0; i < t.groups.size(); ++i)
                groups_[t.groups[i]].levelDb = done ? t.to[i] : t.from[i] + (t.to[i] - t.from[i]) * k;
            if (done) transition_.reset();
        }
        for (int i = 0; i < MAX_VOICES; ++i) {
            Voice& v = voices_[i];
            if (v.state != Voice::State::Finished) continue;
            released[i] = std::move(v.clip);
            releasedGenerators[i] = std::move(v.generator);
            // The serial stays, so the old id still finds this slot; State answers None for it
            // because the slot is not Playing or Paused.
            v.state = Voice::State::Free;
        }
    }
}

// --- voices ----------------------------------------------------------------------------------------------

AudioMixer::Voice* AudioMixer::FindVoice(VoiceId id) {
    // Slots that are stopped or not yet used carry serial 0, so a search for 0 would hit one of
    // them.
    if (id == 0) return nullptr;
    for (int i = 0; i < MAX_VOICES; ++i)
        if (voices_[i].serial == id) return &voices_[i];
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::FindVoice(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->FindVoice(id);
}

AudioMixer::Voice& AudioMixer::ClaimVoice() {
    for (int i = 0; i < MAX_VOICES; ++i)
        if (voices_[i].state == Voice::State::Free || voices_[i].state == Voice::State::Finished)
            return voices_[i];
    // All busy: steal the least important — lowest priority, then one-shots before loops and live voices,
    // then the oldest. So a burst of effects never cuts the music or the engine.
    Voice* victim = &voices_[0];
    // The smallest tuple loses: at equal priority a one-shot with serial 9 gives (p, 0, 9) and
    // goes before a loop with serial 3, (p, 1, 3). Paused voices compete like playing ones.
    auto rank = [](const Voice& v) {
        bool lasting = v.settings.loop || v.generator != nullptr;
        return std::make_tuple(v.settings.priority, lasting ? 1 : 0, v.serial);
    };
    for (int i = 1; i < MAX_VOICES; ++i)
        if (rank(voices_[i]) < rank(*victim)) victim = &voices_[i];
    return *victim;
}

VoiceId AudioMixer::StartVoice(std::shared_ptr<const AudioClip> clip,
                               std::shared_ptr<AudioGenerator> generator, const VoiceSettings& settings) {
    // These outlive the locked block below, so if they hold the last reference, the old sound is
    // destroyed without making the audio thread wait.
    std::shared_ptr<const AudioClip> oldClip;
    std::shared_ptr<AudioGenerator> oldGenerator;
    VoiceId id;
    {
        std::lock_guard lock(mutex_);
        Voice& v = ClaimVoice();
        oldClip = std::move(v.clip);
        oldGenerator = std::move(v.generator);
        v.state = Voice::State::Playing;
        // Overwriting the serial cuts off the id of a stolen voice: its former owner can no longer
        // stop or change the new sound.
        v.serial = id = nextSerial_++;
        v.clip = std::move(clip);
        v.generator = std::move(generator);
        v.settings = settings;
        // TargetGains indexes the group gains without a check, so an unknown group, such as -1
        // from FindGroup, becomes the root here.
        if (v.settings.group < 0 || v.settings.group >= static_cast<int>(groups_.size()))
            v.settings.group = 0;
        v.position = 0.0;
        v.fresh = true;
    }
    return id;
}

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    // Positions are wrapped by the clip's length, which therefore must not be zero. The caller
    // gets 0, the id that stands for no voice.
    if (!clip || clip->empty()) return 0;
    return StartVoice(std::move(clip), nullptr, settings);
}

// A generator has no end that the mixer could detect: the voice lasts until it is stopped or its
// slot is taken for another sound.
VoiceId AudioMixer::PlayLive(std::shared_ptr<AudioGenerator> generator, const VoiceSettings& settings) {
    if (!generator) return 0;
    VoiceSettings s = settings;
    s.loop = false;
    return StartVoice(nullptr, std::move(generator), s);
}

void AudioMixer::Stop(VoiceId id) {
    // Declared before the lock and so destroyed after it: the sound is released once the mutex is
    // free again. StopAll relies on the same order.
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<AudioGenerator> generator;
    std::lock_guard lock(mutex_);
    if (Voice* v = FindVoice(id)) {
        clip = std::move(v->clip);
        generator = std::move(v->generator);
        v->state = Voice::State::Free;
        v->serial = 0;
    }
}

void AudioMixer::StopAll() {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    std::vector<std::shared_ptr<AudioGenerator>> generators;
    std::lock_guard lock(mutex_);
    for (int i = 0; i < MAX_VOICES; ++i) {
        Voice& v = voices_[i];
        clips.push_back(std::move(v.clip));
        generators.push_back(std::move(v.generator));
        v.state = Voice::State::Free;
        v.serial = 0;
    }
}

// A paused voice keeps its position because Render and Advance pass it over. Finished voices match
// neither case, so resuming does not bring them back.
void AudioMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    Voice* v = FindVoice(id);
    if (!v) return;
    if (paused && v->state == Voice::State::Playing) v->state = Voice::State::Paused;
    if (!paused && v->state == Voice::State::Paused) {
        v->state = Voice::State::Playing;
        // Resumes at the gains valid now instead of gliding from those it was paused with.
        v->fresh = true;
    }
}

// The position is kept and fresh is not set, so a new volume or pan glides in over the next block
// and does not click; a new pitch applies from that block on.
void AudioMixer::SetVoiceSettings(VoiceId id, const VoiceSettings& settings) {
    std::lock_guard lock(mutex_);
    Voice* v = FindVoice(id);
    if (!v || v->state == Voice::State::Free || v->state == Voice::State::Finished) return;
    v->settings = settings;
    if (v->generator) v->settings.loop = false;
    if (v->settings.group < 0 || v->settings.group >= static_cast<int>(groups_.size())) v->settings.group = 0;
}

VoiceState AudioMixer::State(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = FindVoice(id);
    if (!v) return VoiceState::None;
    if (v->state == Voice::State::Playing) return VoiceState::Playing;
    if (v->state == Voice::State::Paused) return VoiceState::Paused;
    return VoiceState::None;
}

// Seconds into the clip, not seconds since the start: at pitch 2 it runs twice as fast, and a loop
// falls back when it wraps. Frame 22050 of a 44100 Hz clip gives 0.5. Live voices give 0.
float AudioMixer::PlaybackTime(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = FindVoice(id);
    if (!v || !v->clip || v->state == Voice::State::Free || v->state == Voice::State::Finished) return 0.0f;
    return static_cast<float>(v->position / v->clip->sampleRate());
}

int AudioMixer::activeVoiceCount() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (int i = 0; i < MAX_VOICES; ++i)
        if (voices_[i].state == Voice::State::Playing || voices_[i].state == Voice::State::Paused) ++n;
    return n;
}

// --- output ----------------------------------------------------------------------------------------------

void AudioMixer::MixVoice(Voice& v, const float* groupGains, float* out, int frames) {
    // Adds to what other voices left in out. Call with the lock held and at most BLOCK frames, the
    // size of the generator's buffer below.
    float toL = 0.0f, toR = 0.0f;
    TargetGains(v, groupGains, toL, toR);
    if (v.fresh) {
        v.gainL = toL;
        v.gainR = toR;
        v.fresh = false;
    }
    // A voice nobody can hear in this block (its group faded out or muted) only moves on: the music of the
    // screens not shown loops on at no cost.
    if (toL == 0.0f && toR == 0.0f && v.gainL == 0.0f && v.gainR == 0.0f) {
        MoveOn(v, frames);
        return;
    }
    // The step is added before each frame is scaled, so the last frame of the block sounds at the
    // target: from 0 to 0.5 over 256 frames each step is about 0.00195.
    const float stepL = (toL - v.gainL) / frames, stepR = (toR - v.gainR) / frames;
    float gl = v.gainL, gr = v.gainR;

    if (v.generator) {
        float mono[BLOCK];
        // The generator is called with the mixer's lock held, so a slow one delays the other
        // threads that call the mixer.
        v.generator->Generate(mono, frames, sampleRate_);
        for (int i = 0; i < frames; ++i) {
            gl += stepL;
            gr += stepR;
            out[2 * i] += mono[i] * gl;
            out[2 * i + 1] += mono[i] * gr;
        }
    } else {
        const AudioClip& clip = *v.clip;
        const size_t length = clip.frameCount();
        // Clip frames per output frame: a 24000 Hz clip at pitch 1 in a 48000 Hz mix moves 0.5
        // frames at a time. MoveOn must use the same formula, or a voice would lose its place when
        // it falls silent.
        const double step = std::clamp(v.settings.pitch, 1.0f / 16.0f, 16.0f) * clip.sampleRate() /
                            static_cast<double>(sampleRate_);
        const bool stereo = clip.channels() == 2;
        const int16_t* data = clip.pcm().data();
        constexpr float level = 1.0f / AudioClip::FULL_SCALE;
        for (int i = 0; i < frames; ++i) {
            // A loop is wrapped only when it is read, so its position may stand past the end
            // between blocks. One step can exceed a very short clip, hence the remainder: position
            // 18 in 5 frames becomes 3.
            if (v.position >= static_cast<double>(length))
                v.position = std::fmod(v.position, static_cast<double>(length));
            // Linear interpolation; the frame after the last is the first when looping, silence otherwise.
            size_t i0 = static_cast<size_t>(v.position);
            // Position 10.25 gives frac 0.25: three quarters of frame 10 and one quarter of frame
            // 11.
            float frac = static_cast<float>(v.position - static_cast<double>(i0));
            size_t i1 = i0 + 1;
            bool past = i1 >= length;
            if (past) i1 = 0;
            float next = past && !v.settings.loop ? 0.0f : 1.0f;
            gl += stepL;
            gr += stepR;
            if (stereo) {
                const float l0 = data[2 * i0] * level, r0 = data[2 * i0 + 1] * level;
                const float l = l0 + (data[2 * i1] * level * next - l0) * frac;
                const float r = r0 + (data[2 * i1 + 1] * level * next - r0) * frac;
                out[2 * i] += l * gl;
                out[2 * i + 1] += r * gr;
            } else {
                const float s0 = data[i0] * level;
                const float s = s0 + (data[i1] * level * next - s0) * frac;
                out[2 * i] += s * gl;
                out[2 * i + 1] += s * gr;
            }
            v.position += step;
            // Ends on the sample that reaches the end, so "is playing" turns false with the last frame heard.
            if (!v.settings.loop && v.position >= static_cast<double>(length)) {
                // The clip stays in the voice, so that its memory is not freed here on the audio
                // thread.
                v.state = Voice::State::Finished;
                break;
            }
        }
    }
    // Stores the targets rather than the summed steps, whose rounding could leave a trace above 0
    // and keep the silent shortcut from being taken.
    v.gainL = toL;
    v.gainR = toR;
}

void AudioMixer::Render(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<size_t>(std::max(0, frames)), 0.0f);
    std::lock_guard lock(mutex_);
    float gains[MAX_GROUPS];
    // Worked out once per call, so a changed group level glides in during the first block and
    // holds for the rest.
    ComputeGroupGains(gains);
    for (int done = 0; done < frames; done += BLOCK) {
        // The last block may be shorter: 600 frames are mixed as 256, 256 and 88.
        int n = std::min(BLOCK, frames - done);
        for (int i = 0; i < MAX_VOICES; ++i)
            if (voices_[i].state == Voice::State::Playing) MixVoice(voices_[i], gains, out + 2 * done, n);
    }
}

// Moves the playing voices on as Render would, but makes no samples. It needs no blocks, since
// MoveOn covers any number of frames in one step.
void AudioMixer::Advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    float gains[MAX_GROUPS];
    ComputeGroupGains(gains);
    for (int i = 0; i < MAX_VOICES; ++i) {
        Voice& v = voices_[i];
        if (v.state != Voice::State::Playing) continue;
        // The gains a rendered block would have ended on.
        TargetGains(v, gains, v.gainL, v.gainR);
        // The gains are already set, so if rendering takes over, the voice glides on from them.
        v.fresh = false;
        MoveOn(v, frames);
    }
}

void AudioMixer::TargetGains(const Voice& v, const float* groupGains, float& left, float& right) {
    // Pan law: both sides at full level in the centre; panning fades the far side out on a quarter cosine.
    const float pan = std::clamp(v.settings.pan, -1.0f, 1.0f);
    const float halfPi = 0.5f * std::numbers::pi_v<float>;
    const float gain = std::max(0.0f, v.settings.volume) * groupGains[v.settings.group];
    // At pan 0.5 the left side is at cos(45°), about 0.707, and the right at 1. At full pan the
    // float cosine comes out slightly below 0; max makes it exact silence.
    left = gain * (pan <= 0.0f ? 1.0f : std::max(0.0f, std::cos(pan * halfPi)));
    right = gain * (pan >= 0.0f ? 1.0f : std::max(0.0f, std::cos(pan * halfPi)));
}

void AudioMixer::MoveOn(Voice& v, int frames) {
    if (v.generator) {
        v.generator->Skip(frames, sampleRate_);
        return;
    }
    const double length = static_cast<double>(v.clip->frameCount());
    const double step = std::clamp(v.settings.pitch, 1.0f / 16.0f, 16.0f) * v.clip->sampleRate() /
                        static_cast<double>(sampleRate_);
    if (v.position >= length) v.position = std::fmod(v.position, length);
    // From frame 900 of 1000, 256 frames at step 1 lead to 1156: a loop goes on at 156, a one-shot
    // is Finished.
    v.position += step * frames;
    if (v.settings.loop) {
        if (v.position >= length) v.position = std::fmod(v.position, length);
    } else if (v.position >= length) {
        v.state = Voice::State::Finished;
    }
}

// Returns two floats per frame, left then right, and moves the voices on just as a device's pull
// does.
std::vector<float> AudioMixer::RenderFrames(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(std::max(0, frames)));
    Render(out.data(), frames);
    return out;
}

}  // namespace qv
