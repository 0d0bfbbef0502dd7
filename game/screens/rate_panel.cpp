#include "game/screens/rate_panel.h"

#include "engine/anim/tween_effects.h"
#include "engine/anim/tweens.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs/preference_store.h"
#include "engine/services/url_opener.h"
#include "game/core/pref_keys.h"
#include "game/screens/screen_util.h"

namespace qv {

void RatePanel::OnEnabled() {
    screen::SetShown(buttonMaybeLate, false);
    StartRoutine(ShowMaybeLater());
    if (Button* b = buttonRate.Get()) Tweens::Of(engine()).Play(Pulse(b->object()));
}

void RatePanel::OnDisabled() {
    if (Button* b = buttonRate.Get()) Tweens::Of(engine()).Cancel(b->object());
}

Routine RatePanel::ShowMaybeLater() {
    co_await WaitSeconds{MAYBE_LATER_DELAY};
    screen::SetShown(buttonMaybeLate, true);
}

void RatePanel::OnclickRate() {
    if (UrlOpener* opener = engine().GetSystem<UrlOpener>())
        opener->OpenUrl(StoreUrl());
    else
        Log::Warning("RatePanel: no way to open the store page on this platform");
    if (PreferenceStore* prefs = engine().GetSystem<PreferenceStore>()) {
        prefs->SetString(PrefKeys::KEYRATE, PrefKeys::KEYRATE_VALUE);
        prefs->Save();
    }
    object().SetActive(false);
}

void RatePanel::OnclickMaybeLate() {
    object().SetActive(false);
}

}  // namespace qv
