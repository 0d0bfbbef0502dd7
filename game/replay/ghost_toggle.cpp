/*
 * Flips the ghost setting through GhostPlayer and mirrors it in the tick. Refresh reads the
 * setting back after a press, so with no store to write to the tick simply stays on.
 */
#include "game/replay/ghost_toggle.h"

#include "engine/engine.h"
#include "game/replay/ghost_player.h"
#include "game/screens/screen_util.h"

namespace qv {

void GhostToggle::OnCreated() {
    if (Button* b = button.Get()) b->onClick.AddListener([this] { OnClickToggle(); });
}

void GhostToggle::OnEnabled() {
    Refresh();
}

void GhostToggle::OnClickToggle() {
    GhostPlayer::SetEnabled(engine(), !GhostPlayer::Enabled(engine()));
    Refresh();
}

void GhostToggle::Refresh() {
    screen::SetShown(tick, GhostPlayer::Enabled(engine()));
}

}  // namespace qv
