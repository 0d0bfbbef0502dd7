#include "engine/audio/audio_system.h"

#include "audio/clip_cache.h"
#include "audio/recording_audio_device.h"
#include "audio/silent_audio_device.h"
#include "engine/audio/mixer_description.h"
#include "engine/audio/wav_file.h"
#include "engine/log.h"
#include "platform/sdl_audio.h"

namespace qv {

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
    if (options.synthesizeClips) library_.AddSynthesizedClips(options.clipCacheDirectory);
    if (!options.soundsDirectory.empty()) library_.LoadDirectory(options.soundsDirectory);

    if (options.record) {
        auto recorder = std::make_unique<RecordingAudioDevice>(*mixer_);
        recorder_ = recorder.get();
        device_ = std::move(recorder);
    } else if (!options.silent && !SdlAudioDevice::DriverIsDummy()) {
        std::string error;
        device_ = SdlAudioDevice::Open(*mixer_, options.sampleRate, error);
        if (!device_) Log::Warning("AudioSystem: " + error + "; the game runs silent");
    }
    if (!device_) device_ = std::make_unique<SilentAudioDevice>(*mixer_);
    Log::Info("AudioSystem: " + device_->name() + ", " + std::to_string(library_.size()) + " clips");
}

AudioSystem::~AudioSystem() {
    device_.reset();  // the audio thread stops before the mixer goes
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
    mixer_->Update(engine.time().unscaledDeltaTime);
}

void AudioSystem::EndFrame(Engine& engine) {
    device_->Advance(engine.time().unscaledDeltaTime);
}

}  // namespace qv
