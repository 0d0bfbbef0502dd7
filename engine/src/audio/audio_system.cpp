#include "engine/audio/audio_system.h"

#include <chrono>

#include "audio/clip_cache.h"
#include "audio/recording_audio_device.h"
#include "audio/silent_audio_device.h"
#include "engine/audio/mixer_description.h"
#include "engine/audio/wav_file.h"
#include "engine/log.h"
#include "platform/sdl_audio.h"

namespace qv {

namespace {

AudioLibrary LoadClips(const AudioSystemOptions& options) {
    AudioLibrary library;
    if (options.synthesizeClips) library.AddSynthesizedClips(options.clipCacheDirectory);
    if (!options.soundsDirectory.empty()) library.LoadDirectory(options.soundsDirectory);
    return library;
}

}  // namespace

AudioSystem::AudioSystem(AudioSystemOptions options)
    : mixer_(std::make_unique<AudioMixer>(options.sampleRate)) {
    if (!options.mixerFile.empty()) {
        MixerDescription description;
        DataError error;
        if (MixerDescription::LoadFile(options.mixerFile, description, error)) {
            mixer_->Configure(description);
        } else {
            Log::Error("AudioSystem: " + error.ToString() +
                       " (using the standard mixer: Master, Music, Sound)");
        }
    }
    device_ = std::make_unique<SilentAudioDevice>(*mixer_);
    if (options.record) {
        auto recorder = std::make_unique<RecordingAudioDevice>(*mixer_);
        recorder_ = recorder.get();
        device_ = std::move(recorder);
    } else if (!options.silent && !SdlAudioDevice::DriverIsDummy()) {
        // A sound card takes a while to open (a tenth of a second or more while the sound server answers)
        // and the clips a while to read, so both happen on helper threads while the window shows its first
        // frames. The voices move on silently until the card is there; the clips are waited for when a clip
        // is first named.
        clipsLoading_ = std::async(std::launch::async, [options] { return LoadClips(options); });
        deviceOpening_ = std::async(std::launch::async, [mixer = mixer_.get(), rate = options.sampleRate] {
            OpenedDevice opened;
            opened.device = SdlAudioDevice::Open(*mixer, rate, opened.error);
            return opened;
        });
        return;
    }
    library_ = LoadClips(options);
    Log::Info("AudioSystem: " + device_->name() + ", " + std::to_string(library_.size()) + " clips");
}

AudioSystem::~AudioSystem() {
    if (deviceOpening_.valid()) deviceOpening_.get();  // a card opened too late closes before the mixer goes
    device_.reset();                                   // the audio thread stops before the mixer goes
}

AudioLibrary& AudioSystem::library() {
    if (clipsLoading_.valid()) library_ = clipsLoading_.get();
    return library_;
}

void AudioSystem::AttachOpenedDevice() {
    OpenedDevice opened = deviceOpening_.get();
    if (opened.device) {
        opened.device->Start();
        device_ = std::move(opened.device);
    } else {
        Log::Warning("AudioSystem: " + opened.error + "; the game runs silent");
    }
    Log::Info("AudioSystem: " + device_->name() + ", " + std::to_string(library().size()) + " clips");
}

AudioSystemOptions AudioSystem::GameOptions(const std::string& dataDirectory, bool silent) {
    AudioSystemOptions o;
    o.silent = silent;
    o.mixerFile = dataDirectory + "/audio/mixer.json";
    o.soundsDirectory = dataDirectory + "/sounds";
    o.clipCacheDirectory = ClipCache::DefaultDirectory();
    return o;
}

bool AudioSystem::isSilent() const {
    return device_->isSilent();
}

std::string AudioSystem::deviceName() const {
    return device_->name();
}

const std::vector<float>* AudioSystem::recording() const {
    return recorder_ ? &recorder_->samples() : nullptr;
}

bool AudioSystem::SaveRecording(const std::string& path, std::string& error) const {
    if (!recorder_) {
        error = "the sound was not recorded";
        return false;
    }
    return WriteWav(path, recorder_->sampleRate(), 2, recorder_->samples(), error);
}

void AudioSystem::BeginFrame(Engine& engine) {
    if (deviceOpening_.valid() &&
        deviceOpening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        AttachOpenedDevice();
    mixer_->Update(engine.time().unscaledDeltaTime);
}

void AudioSystem::EndFrame(Engine& engine) {
    device_->Advance(engine.time().unscaledDeltaTime);
}

}  // namespace qv
