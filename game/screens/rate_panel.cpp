/*
 * Runs a prompt that lives as long as its object is active. Enabling hides the late button, starts
 * the routine that brings it back and starts the pulse; disabling cancels the pulse. Both click
 * handlers end by deactivating the object, but only the rate handler can write the preference.
 */
#include "game/screens/rate_panel.h"

#include <filesystem>

#include "engine/anim/tween_effects.h"
#include "engine/anim/tweens.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs/preference_store.h"
#include "engine/services/url_opener.h"
#include "engine/settings.h"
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

// The setting wins over the template field. The error_code overload keeps a failed path lookup
// from throwing.
std::string RatePanel::StorePage() {
    std::string page = Setting("STORE_URL", storeUrl);
    if (!page.empty()) return page;
    std::error_code error;
    const auto shipped = std::filesystem::absolute(Resources::Of(engine()).dataRoot(), error) / SHIPPED_PAGE;
    return FileUrl(shipped.lexically_normal().string());
}

void RatePanel::OnclickRate() {
    const std::string page = StorePage();
    const bool openable =
        page.rfind("https://", 0) == 0 || page.rfind("http://", 0) == 0 || page.rfind("file:///", 0) == 0;
    UrlOpener* opener = engine().GetSystem<UrlOpener>();
    bool opened = false;
    if (!openable)
        Log::Warning("RatePanel: the game's page '" + page + "' is no web or file address; nothing opened");
    else if (!opener)
        Log::Warning("RatePanel: no way to open the game's page on this platform");
    else
        opened = opener->OpenUrl(page);
    // Rated only once the page is in front of the player: a failed open offers the prompt again later.
    PreferenceStore* prefs = engine().GetSystem<PreferenceStore>();
    // Each refusal above leaves opened false, so the key stays unwritten although the panel still
    // closes below.
    if (opened && prefs) {
        prefs->SetString(PrefKeys::KEYRATE, PrefKeys::KEYRATE_VALUE);
        prefs->Save();
    }
    object().SetActive(false);
}

void RatePanel::OnclickMaybeLate() {
    object().SetActive(false);
}

}  // namespace qv
