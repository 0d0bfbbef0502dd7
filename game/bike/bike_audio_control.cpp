/*
 * Simulates the engine speed frame by frame and plays the bike's one-shot sounds. OnStarted hands
 * one synthesizer to the engine source and keeps a share of it, and Frame then passes it the new
 * speed and throttle. The one-shots pick a name with RandomClip and start it with PlayClip, and an
 * unset source is skipped.
 */
#include "game/bike/bike_audio_control.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound_synth.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"

namespace qv {

BikeAudioControl::BikeAudioControl() = default;
BikeAudioControl::~BikeAudioControl() = default;

void BikeAudioControl::OnStarted() {
    rpm = idle;
    if (AudioSource* source = engineSound.Get()) {
        synth_ = std::make_shared<EngineSoundSynth>();
        synth_->idleRpm = idle;
        synth_->maxRpm = maxRPM;
        synth_->SetRpm(rpm);
        source->loop = true;
        source->SetGenerator(synth_);
        source->Play();
    }
}

void BikeAudioControl::Frame() {
    float dt = time().deltaTime;
    // The step is rate × curve × dt: 1000 rpm/s at curve value 1 and dt 0.025 adds 25 rpm. The
    // limit is tested before the step, so rpm can end slightly past it.
    if (gasPedalPressing && rpm <= maxRPM)
        rpm = LerpF(rpm, rpm + accelerationSpeed * curveGasUp.Evaluate(accelSlider), dt);
    if (!gasPedalPressing && rpm > idle)
        rpm = LerpF(rpm, rpm - decelerationSpeed * curveGasDown.Evaluate(accelSlider), dt);
    if (synth_) {
        synth_->SetRpm(rpm);
        synth_->SetThrottle(gasPedalPressing ? 1.0f : 0.0f);
        // Updated after the step, so the curves read the previous frame's ratio; 3500 of 7000 rpm
        // gives 0.5.
        accelSlider = rpm / maxRPM;
    }
}

void BikeAudioControl::SetVolumeStartEngine(float volume) {
    if (AudioSource* s = startEngine.Get()) s->volume = Clamp01(volume);
}

void BikeAudioControl::PlayStartEngine() {
    AudioSource* s = startEngine.Get();
    // A playing sound is not restarted, so this can be called every step.
    if (s && s->object().activeInHierarchy() && !s->isPlaying()) s->Play();
}

void BikeAudioControl::PlayFinishEngine() {
    AudioSource* s = finishEngine.Get();
    if (s && s->object().activeInHierarchy() && !s->isPlaying()) {
        s->Play();
        Log::Info("PlayFinishEngine");
    }
}

void BikeAudioControl::PlayFlyAudio() {
    AudioSource* s = audioPlayer.Get();
    if (!s || s->isPlaying()) return;
    PlayClip(*s, RandomClip(flyAudio));
}

void BikeAudioControl::PlayFlipAudio() {
    // The flight sound is stopped first, so it does not run on under the flip sound.
    if (AudioSource* fly = audioPlayer.Get(); fly && fly->isPlaying()) fly->Stop();
    if (AudioSource* s = audioPlayerFlip.Get()) PlayClip(*s, RandomClip(flipAudio));
}

void BikeAudioControl::PlayDieAudio() {
    if (AudioSource* fly = audioPlayer.Get(); fly && fly->isPlaying()) fly->Stop();
    if (AudioSource* flip = audioPlayerFlip.Get(); flip && flip->isPlaying()) flip->Stop();
    if (AudioSource* s = audioPlayerDie.Get()) PlayClip(*s, RandomClip(dieAudio));
}

std::string BikeAudioControl::RandomClip(const std::vector<std::string>& clips) {
    if (clips.empty()) return {};
    // Relies on Range leaving out its upper bound: three clips need an index from 0 to 2.
    return clips[static_cast<size_t>(engine().random().Range(0, static_cast<int>(clips.size())))];
}

void BikeAudioControl::PlayClip(AudioSource& source, const std::string& clip) {
    if (clip.empty()) return;
    // The old clip object is cleared before the new name is set, so the two cannot disagree.
    source.SetClip(nullptr);
    source.clip = clip;
    source.Play();
}

}  // namespace qv
