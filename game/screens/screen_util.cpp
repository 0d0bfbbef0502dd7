/*
 * Helpers that let screens work with layouts and engines where a widget or the sound is missing.
 * The SetShown overloads all come down to the one taking an object pointer, which ignores null.
 */
#include "game/screens/screen_util.h"

#include <cstdio>

#include "engine/audio/audio_system.h"
#include "engine/component.h"
#include "engine/object.h"

namespace qv::screen {

void TransitionMix(Engine& engine, const std::string& snapshot, float seconds) {
    AudioSystem* audio = AudioSystem::Of(engine);
    if (!audio || snapshot.empty() || !audio->mixer().FindSnapshot(snapshot)) return;
    audio->mixer().TransitionTo(snapshot, seconds);
}

void SetShown(Object* object, bool shown) {
    // SetActive is called only on a real change, so callers may repeat the same state freely.
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void SetShown(const Ref<Object>& object, bool shown) {
    SetShown(object.Get(), shown);
}

void SetShown(Component* component, bool shown) {
    if (component) SetShown(&component->object(), shown);
}

bool IsShown(const Object* object) {
    return object && object->activeSelf();
}

std::string FormatF2(float value) {
    // snprintf follows the C locale, which the game never changes: the separator is always a dot.
    char buffer[48];
    // The largest float prints 39 digits, so with sign, dot, two decimals and terminator it needs
    // 44 of the 48 bytes.
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

}  // namespace qv::screen
