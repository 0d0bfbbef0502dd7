// The bike's voice: a simulated engine speed that climbs while gas is held and falls back to idle when it
// is released, each along its own response curve, feeding the engine synthesizer's live voice; and the
// one-shots the controller and the rider ask for (engine start, finishing rev, flight whoosh, flip cheer,
// crash), drawn at random from a set where there is one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"

namespace qv {

class EngineSoundSynth;

class BikeAudioControl : public Component {
  public:
    bool gasPedalPressing = false;  // written every frame by the controller
    float maxRPM = 7000.0f;         // rpm, the ceiling
    float idle = 900.0f;            // rpm, also where the engine starts
    float rpm = 0.0f;
    float accelerationSpeed = 1000.0f;  // rpm per second at curve value 1
    float decelerationSpeed = 1200.0f;  // rpm per second at curve value 1
    float accelSlider = 0.0f;           // rpm / maxRPM, the input of both curves
    // The source whose live voice the engine synthesizer feeds; none: the engine speed moves in silence.
    Ref<AudioSource> engineSound;
    AnimationCurve curveGasUp = AnimationCurve::Constant(1.0f);
    AnimationCurve curveGasDown = AnimationCurve::Constant(1.0f);
    std::vector<std::string> flyAudio;  // clip names of the audio library
    std::vector<std::string> flipAudio;
    std::vector<std::string> dieAudio;
    Ref<AudioSource> startEngine;
    Ref<AudioSource> finishEngine;
    Ref<AudioSource> audioPlayer;  // the flight sound
    Ref<AudioSource> audioPlayerFlip;
    Ref<AudioSource> audioPlayerDie;

    template <class F>
    static void Reflect(F& f) {
        f.Field("gasPedalPressing", &BikeAudioControl::gasPedalPressing);
        f.Field("maxRPM", &BikeAudioControl::maxRPM, "rpm");
        f.Field("idle", &BikeAudioControl::idle, "rpm");
        f.Field("rpm", &BikeAudioControl::rpm, "rpm");
        f.Field("accelerationSpeed", &BikeAudioControl::accelerationSpeed, "rpm/s");
        f.Field("decelerationSpeed", &BikeAudioControl::decelerationSpeed, "rpm/s");
        f.Field("accelSlider", &BikeAudioControl::accelSlider);
        f.Field("engineSound", &BikeAudioControl::engineSound);
        f.Field("curveGasUp", &BikeAudioControl::curveGasUp);
        f.Field("curveGasDown", &BikeAudioControl::curveGasDown);
        f.Field("flyAudio", &BikeAudioControl::flyAudio);
        f.Field("flipAudio", &BikeAudioControl::flipAudio);
        f.Field("dieAudio", &BikeAudioControl::dieAudio);
        f.Field("startEngine", &BikeAudioControl::startEngine);
        f.Field("finishEngine", &BikeAudioControl::finishEngine);
        f.Field("audioPlayer", &BikeAudioControl::audioPlayer);
        f.Field("audioPlayerFlip", &BikeAudioControl::audioPlayerFlip);
        f.Field("audioPlayerDie", &BikeAudioControl::audioPlayerDie);
        f.Action("onPointerDownRaceButton", &BikeAudioControl::onPointerDownRaceButton);
        f.Action("onPointerUpRaceButton", &BikeAudioControl::onPointerUpRaceButton);
    }

    BikeAudioControl();
    ~BikeAudioControl() override;

    void SetVolumeStartEngine(float volume);
    void PlayStartEngine();
    void PlayFinishEngine();
    void PlayFlyAudio();
    void PlayFlipAudio();
    void PlayDieAudio();
    void onPointerDownRaceButton() { gasPedalPressing = true; }
    void onPointerUpRaceButton() { gasPedalPressing = false; }

    // The synthesizer behind engineSound, or null without one.
    EngineSoundSynth* synth() const { return synth_.get(); }

    void OnStarted() override;
    void Frame() override;

  private:
    // A clip name of the set, each with the same chance; empty for an empty set.
    std::string RandomClip(const std::vector<std::string>& clips);
    static void PlayClip(AudioSource& source, const std::string& clip);

    std::shared_ptr<EngineSoundSynth> synth_;
};

}  // namespace qv
