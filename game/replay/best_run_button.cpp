/*
 * Offers a saved run for replay and hands it to the ReplayDirector. OnEnabled settles which map's
 * file to offer and keeps the number in map_, where 0 means none and hides the button; a click
 * loads that file afresh. LateFrame separately keeps the button off PLAY.
 */
#include "game/replay/best_run_button.h"

#include <filesystem>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/replay/replay_director.h"
#include "game/replay/replay_files.h"
#include "game/replay/ride_recording.h"
#include "game/screens/screen_util.h"

namespace qv {

void BestRunButton::OnCreated() {
    if (Button* b = button.Get()) b->onClick.AddListener([this] { OnClickBestRun(); });
}

void BestRunButton::OnEnabled() {
    map_ = 0;
    if (GameplayManager* gameplay = GameplayManager::Instance()) {
        // The highest map reached comes from the store, which may say anything: no arithmetic past its ends.
        const int highest = gameplay->Map();
        // The map in play is tried first, then the one below the highest: with IsPlayingMap() at 0
        // and highest at 5 the candidates are 0 and 4. A 0 yields no path and is passed over.
        for (int candidate : {gameplay->IsPlayingMap(), highest > 1 ? highest - 1 : 0}) {
            const std::string path = candidate > 0 ? replay_files::BestRunPath(engine(), candidate) : "";
            if (!path.empty() && std::filesystem::exists(path)) {
                map_ = candidate;
                break;
            }
        }
    }
    if (Text* t = label.Get()) t->text = "BEST RUN  MAP " + std::to_string(map_);
    screen::SetShown(button, map_ > 0);
}

void BestRunButton::OnClickBestRun() {
    if (map_ <= 0) return;
    const std::string path = replay_files::BestRunPath(engine(), map_);
    RideRecording run;
    std::string error;
    if (!RideRecording::Load(path, run, error, map_)) {
        Log::Warning("BestRunButton: " + error);
        RxManager::ActionNotice.Publish(std::filesystem::path(path).filename().string() + " cannot be read");
        return;
    }
    if (ReplayDirector* director = ReplayDirector::In(object().scene())) director->Watch(run, screen.Get());
}

void BestRunButton::LateFrame() {
    Rect* self = object().GetComponent<Rect>();
    Rect* other = play ? play->object().GetComponent<Rect>() : nullptr;
    if (!self || !other) return;
    if (!authoredKnown_) {
        authored_ = self->anchoredPosition;
        authoredKnown_ = true;
    }
    // Back to the authored place before measuring, so the shift is worked out anew each frame and
    // does not linger once the window is wide enough.
    self->anchoredPosition = authored_;
    const UiBox mine = self->CanvasBox();
    const UiBox theirs = other->CanvasBox();
    const bool overlap = mine.x < theirs.x + theirs.w && theirs.x < mine.x + mine.w &&
                         mine.y < theirs.y + theirs.h && theirs.y < mine.y + mine.h;
    // Canvas y grows downward here: a box at y 100, 50 high, against PLAY at y 120 moves by 100 +
    // 50 - 120 + 20 = 50, and its bottom ends at 100, GAP above PLAY.
    if (overlap) self->anchoredPosition.y -= mine.y + mine.h - theirs.y + GAP;
}

}  // namespace qv
