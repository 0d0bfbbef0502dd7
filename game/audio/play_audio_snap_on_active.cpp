/*
 * Starts a one-second move to the named mixer snapshot at each enabling; without an audio system
 * it does nothing.
 */
#include "game/audio/play_audio_snap_on_active.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"

namespace qv {

void PlayAudioSnapOnActive::OnEnabled() {
    if (audioSnap.empty()) return;
    if (auto* audio = engine().GetSystem<AudioSystem>())
        audio->mixer().TransitionTo(audioSnap, TRANSITION_SECONDS);
}

}  // namespace qv
