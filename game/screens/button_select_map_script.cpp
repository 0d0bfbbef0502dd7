/*
 * Keeps one map button in step with the player's progress and turns a click into a load request.
 * Enabling the object starts a routine that redraws at the end of that frame, so the map number
 * has to be set before then. The redraw compares that number with the gameplay manager's current
 * map, and the click hands the loading screen a callback that loads the map.
 */
#include "game/screens/button_select_map_script.h"

#include "engine/object.h"
#include "engine/ui/button.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/screens/screen_util.h"

namespace qv {

void ButtonSelectMapScript::OnCreated() {
    if (Button* b = object().GetComponent<Button>())
        b->onClick.AddListener([this] { OnClickButtonSelectMap(); });
}

void ButtonSelectMapScript::OnEnabled() {
    StartRoutine(RefreshAtEndOfFrame());
}

Routine ButtonSelectMapScript::RefreshAtEndOfFrame() {
    co_await WaitEndOfFrame{};
    Refresh();
}

Object* ButtonSelectMapScript::StarRow() const {
    // The row is the parent of the star slots, which are the stars' parents.
    Object* star = _1sao.Get();
    Object* slot = star ? star->parent() : nullptr;
    return slot ? slot->parent() : nullptr;
}

void ButtonSelectMapScript::Refresh() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    const int reached = gameplay->Map();
    Button* button = object().GetComponent<Button>();
    if (Text* t = textLevel.Get()) {
        t->SetEnabled(true);
        t->text = std::to_string(map);
    }
    // With reached at 5, map 6 is locked, map 5 is open and carries the marker, and map 4 is open
    // without it.
    if (reached < map) {
        if (button) button->interactable = false;
        if (Text* t = textLevel.Get()) t->SetEnabled(false);
        screen::SetShown(lockMap, true);
        screen::SetShown(isMap, false);
        screen::SetShown(StarRow(), false);
    } else {
        if (button) button->interactable = true;
        screen::SetShown(lockMap, false);
        screen::SetShown(isMap, map == reached);
        screen::SetShown(StarRow(), true);
    }
    const int stars = gameplay->GetStar(map);
    // A count outside 1 to 3 is shown as no stars; a count of 2 lights the first two.
    const int shown = stars >= 1 && stars <= 3 ? stars : 0;
    screen::SetShown(_1sao, shown >= 1);
    screen::SetShown(_2sao, shown >= 2);
    screen::SetShown(_3sao, shown >= 3);
}

void ButtonSelectMapScript::SetLock() {
    screen::SetShown(lockMap, true);
    screen::SetShown(StarRow(), false);
}

void ButtonSelectMapScript::OnClickButtonSelectMap() {
    if (map > GameplayManager::MAX_MAP) {
        RxManager::ActionNotice.Publish("Coming Soon!");
        return;
    }
    // The callback carries its own copy of the number, so it does not touch this button when it
    // runs.
    const int chosen = map;
    RxManager::loadingScreen.Publish([chosen] {
        if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->LoadMapAt(chosen);
    });
}

}  // namespace qv
