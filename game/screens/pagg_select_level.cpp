/*
 * Shows one page of map buttons at a time. OnEnabled picks the page holding the current map, the
 * arrows step indexPagg_, and both go through ActionDespawAndSpaw, which clamps the page, swaps
 * the buttons and updates arrows and dots. listLevelIsActive_ holds handles to the buttons spawned
 * from the pool, one per slot.
 */
#include "game/screens/pagg_select_level.h"

#include <algorithm>

#include "engine/data/resources.h"
#include "engine/log.h"
#include "engine/object.h"
#include "game/core/gameplay_manager.h"
#include "game/objects/smart_pool.h"
#include "game/screens/button_select_map_script.h"
#include "game/screens/dot_manager.h"
#include "game/screens/screen_util.h"

namespace qv {

void PaggSelectLevel::OnEnabled() {
    countPagg_ = LAST_PAGE;
    // Only drops the handles; the buttons themselves go back to the pool through DeSpawCurrenpagg,
    // which MapPanel calls when it is disabled.
    listLevelIsActive_ = {};
    GameplayManager* gameplay = GameplayManager::Instance();
    // Whatever the store says, the page is one that exists (map 81, every map finished, is on the last).
    const int map = std::clamp(gameplay ? gameplay->Map() : 1, 1, GameplayManager::MAX_MAP + 1);
    // Maps count from 1 and pages from 0: map 15 gives 14 / 15 = 0, map 16 gives page 1, map 81
    // gives 80 / 15 = 5.
    indexPagg_ = (map - 1) / countLevelInPagg;
    ActionDespawAndSpaw(indexPagg_);
}

void PaggSelectLevel::ActionDespawAndSpaw(int page) {
    // Pages 0 to countPagg_ exist; an arrow pressed once too often stays on the last one.
    page = std::clamp(page, 0, countPagg_);
    indexPagg_ = page;
    // Must run before the spawn, which overwrites the slots and would lose the handles to the old
    // buttons.
    DeSpawCurrenpagg();
    SpawCurrenPagg(page);
    screen::SetShown(buttonBackMap, page > 0);
    screen::SetShown(buttonNextMap, page < countPagg_);
    if (Object* dots = Dotmanager.Get())
        if (DotManager* manager = dots->GetComponent<DotManager>()) manager->setActiveListDot(page);
}

void PaggSelectLevel::OnclickNextPagg() {
    indexPagg_ += 1;
    ActionDespawAndSpaw(indexPagg_);
}

void PaggSelectLevel::OnclickBackPagg() {
    indexPagg_ -= 1;
    ActionDespawAndSpaw(indexPagg_);
}

void PaggSelectLevel::SpawCurrenPagg(int page) {
    // Loaded on first use and kept; after a failed load it stays null, so the next page shown
    // tries again.
    if (!template_) {
        DataError error;
        template_ = Resources::Of(engine()).Load(level, &error);
        if (!template_) {
            Log::Error("PaggSelectLevel '" + object().name() + "': no map buttons, its template '" + level +
                       "' did not load");
            return;
        }
    }
    SmartPool* pool = SmartPool::Instance();
    if (!pool) return;
    for (int i = 0; i < countLevelInPagg; ++i) {
        Object* button = pool->Spawn(template_, object().position());
        if (!button) return;
        // Added last, so the page's children stand in map order and its layout arranges them so.
        button->SetParent(&object(), false);
        button->SetLocalPosition({});
        button->SetLocalScale({1.0f, 1.0f, 1.0f});
        // Slot 0 of page 2 gets map 15 * 2 + 0 + 1 = 31.
        if (auto* script = button->GetComponent<ButtonSelectMapScript>())
            script->map = countLevelInPagg * page + i + 1;
        listLevelIsActive_[i] = button->ref();
    }
}

void PaggSelectLevel::DeSpawCurrenpagg() {
    SmartPool* pool = SmartPool::Instance();
    for (auto& slot : listLevelIsActive_) {
        Object* button = slot.Get();
        if (!button || !button->activeSelf()) continue;
        if (auto* script = button->GetComponent<ButtonSelectMapScript>()) script->SetLock();
        if (pool) pool->Despawn(*button);
    }
}

Object* PaggSelectLevel::Slot(int i) const {
    if (i < 0 || i >= countLevelInPagg) return nullptr;
    Object* o = listLevelIsActive_[i].Get();
    return o && o->activeSelf() ? o : nullptr;
}

}  // namespace qv
