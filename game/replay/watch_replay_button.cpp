/*
 * Ties a button to the scene's recorder and replay director: enabling decides whether the button
 * shows, and a click hands the last ride to the director.
 */
#include "game/replay/watch_replay_button.h"

#include "engine/object.h"
#include "engine/scene.h"
#include "game/replay/replay_director.h"
#include "game/replay/ride_recorder.h"
#include "game/screens/screen_util.h"

namespace qv {

void WatchReplayButton::OnCreated() {
    if (Button* b = button.Get()) b->onClick.AddListener([this] { OnClickWatch(); });
}

void WatchReplayButton::OnEnabled() {
    const RideRecorder* recorder = RideRecorder::In(object().scene());
    screen::SetShown(button, recorder && recorder->lastRide() && recorder->lastRide()->finished());
}

void WatchReplayButton::OnClickWatch() {
    const RideRecorder* recorder = RideRecorder::In(object().scene());
    ReplayDirector* director = ReplayDirector::In(object().scene());
    // Looked up again at the click, since what held when the button was shown may have changed.
    if (recorder && recorder->lastRide() && director) director->Watch(*recorder->lastRide(), screen.Get());
}

}  // namespace qv
