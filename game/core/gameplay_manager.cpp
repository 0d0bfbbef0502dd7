/*
 * Keeps the player's saved progress and coins, and builds and tears down the map and rider of each
 * ride. OnCreated repairs the saved values and loads the skin catalogue; OnStarted then opens the
 * first map or the home screen behind the loading cover and subscribes to the channels that drive
 * the ride. LoadMapAt creates a map and hands its start position to CreatePlayer; a respawn
 * replaces the rider alone, while DestroyMap removes both. isPlayingMap_ is the map being ridden
 * and Map() the saved progress, and comparing the two tells a first ride from a replay.
 */
#include "game/core/gameplay_manager.h"

#include <climits>

#include "engine/audio/audio_system.h"
#include "engine/data/resources.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "game/bike/spawn_on_ground.h"
#include "game/core/clock.h"
#include "game/core/pref_keys.h"
#include "game/core/rider_root.h"
#include "game/core/rx_manager.h"
#include "game/core/saved_range.h"
#include "game/core/ui_manager.h"
#include "game/maps/back_ground_manager.h"
#include "game/maps/map_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/attribution_tracking.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {

void GameplayManager::ResetTunables() {
    COIN_BONUS = 1000;
    COIN_FREE = 500;
    RANDOM_SKIN_PRICE = 15000;
    TIME_FREE_SPIN = 12;
    LEVEL_RATE = 15;
    DELTA_LEVEL_RATE = 10;
    LEVEL_X2COIN = 5;
    // With 2, a player still on map 1 starts straight in the ride, and from map 2 on the game
    // opens at home.
    LEVEL_START_HOME = 2;
    START_VIDEO_GIFT = 0;
    NUMBER_VIDEO_PREMIUM = 12;
    NUMBER_VIDEO_COIN = 6;
}

// --- saved progress ----------------------------------------------------------------------------------

PreferenceStore* GameplayManager::Prefs() const {
    // Callers have to handle null: ReadInt answers it with the fallback and WriteInt drops the
    // value.
    PreferenceStore* prefs = engine().GetSystem<PreferenceStore>();
    if (!prefs)
        Log::Error("GameplayManager: no preference store; progress reads as the defaults and is not saved");
    return prefs;
}

namespace {
int ReadInt(PreferenceStore* prefs, std::string_view key, int fallback) {
    return prefs ? prefs->GetInt(key, fallback) : fallback;
}
// Saves after each single write; code that changes many keys should write to the store directly
// and save once, as CheckSavedProgress does.
void WriteInt(PreferenceStore* prefs, std::string_view key, int value) {
    if (!prefs) return;
    prefs->SetInt(key, value);
    prefs->Save();
}
}  // namespace

// CheckSavedProgress holds this within 1 and MAX_MAP + 1, where the value past the last map means
// that all are finished.
int GameplayManager::Map() const {
    return ReadInt(Prefs(), PrefKeys::MAP, PrefKeys::MAP_DEFAULT);
}
void GameplayManager::SetMap(int value) {
    WriteInt(Prefs(), PrefKeys::MAP, value);
}
int GameplayManager::StartGameCount() const {
    return ReadInt(Prefs(), PrefKeys::START_GAME_COUNT, PrefKeys::START_GAME_COUNT_DEFAULT);
}
void GameplayManager::SetStartGameCount(int value) {
    WriteInt(Prefs(), PrefKeys::START_GAME_COUNT, value);
}
int GameplayManager::Money() const {
    return ReadInt(Prefs(), PrefKeys::COIN, PrefKeys::COIN_DEFAULT);
}
void GameplayManager::SetMoney(int value) {
    WriteInt(Prefs(), PrefKeys::COIN, value);
}
int GameplayManager::Spin() const {
    return ReadInt(Prefs(), PrefKeys::SPIN, PrefKeys::SPIN_DEFAULT);
}
void GameplayManager::SetSpin(int value) {
    WriteInt(Prefs(), PrefKeys::SPIN, value);
}

int GameplayManager::GetStar(int order) const {
    return ReadInt(Prefs(), PrefKeys::StarAtMapKey(order), PrefKeys::STAR_AT_MAP_DEFAULT);
}
void GameplayManager::SetStar(int order, int value) {
    WriteInt(Prefs(), PrefKeys::StarAtMapKey(order), value);
}

float GameplayManager::GetBestTime(int order) const {
    PreferenceStore* prefs = Prefs();
    return prefs ? prefs->GetFloat(PrefKeys::BestTimeAtMapKey(order), PrefKeys::BEST_TIME_AT_MAP_DEFAULT)
                 : PrefKeys::BEST_TIME_AT_MAP_DEFAULT;
}
// Stores the time without comparing it; the caller decides whether it beats the old one.
void GameplayManager::SetBestTime(int order, float value) {
    PreferenceStore* prefs = Prefs();
    if (!prefs) return;
    prefs->SetFloat(PrefKeys::BestTimeAtMapKey(order), value);
    prefs->Save();
}

// --- lifecycle ---------------------------------------------------------------------------------------

void GameplayManager::OnCreated() {
    // Comes first, so that the start counter below is raised from a repaired value.
    CheckSavedProgress();
    // Added in 64 bits, because at INT_MAX the + 1 would overflow an int before it could be
    // limited.
    SetStartGameCount(SavedRange::Within(int64_t{StartGameCount()} + 1, 0, INT_MAX));
    LoadSkinCatalogue();
}

void GameplayManager::CheckSavedProgress() {
    // Before anything reads them: a highest map of 0 would start a map that does not exist, and stars of
    // two billion would overflow their total on the map screen.
    PreferenceStore* prefs = Prefs();
    if (!prefs) return;
    bool changed = SavedRange::Clamp(*prefs, PrefKeys::MAP, 1, MAX_MAP + 1);
    // The Clamp call stands left of the ||; the other way round, a change found earlier would
    // short-circuit the remaining repairs.
    changed = SavedRange::Clamp(*prefs, PrefKeys::START_GAME_COUNT, 0, INT_MAX) || changed;
    changed = SavedRange::Clamp(*prefs, PrefKeys::COIN, 0, INT_MAX) || changed;
    changed = SavedRange::Clamp(*prefs, PrefKeys::SPIN, 0, INT_MAX) || changed;
    for (int order = 1; order <= LAST_STAR_MAP; ++order)
        changed = SavedRange::Clamp(*prefs, PrefKeys::StarAtMapKey(order), 0, 3) || changed;
    if (changed) prefs->Save();
}

void GameplayManager::LoadSkinCatalogue() {
    // Recorded even if the load fails, so OnStarted reads again only for a different name and not
    // to repeat a failure.
    loadedCatalogue_ = skinCatalogue;
    DataError error;
    if (auto catalogue = SkinData::LoadFile(Resources::Of(engine()).dataRoot(), skinCatalogue, &error)) {
        skinData = std::move(catalogue);
        // Checked against this catalogue only: without one, a saved skin cannot be told from a bad one and
        // is kept (the rider falls back to skin 0's bike when its own is missing).
        if (ShopManager* shop = ShopManager::Instance()) shop->CheckSavedSkins(*skinData);
    } else {
        Log::Error("GameplayManager: no skin catalogue, only the default skin can be ridden: " +
                   error.ToString());
    }
}

void GameplayManager::OnStarted() {
    // A scene that sets the field after creation names another catalogue than the one read then.
    if (skinCatalogue != loadedCatalogue_) LoadSkinCatalogue();

    // The action runs once the screen is covered, possibly after this object is gone, so it holds
    // a checked reference instead of a bare this.
    Ref<GameplayManager> self = refAs<GameplayManager>();
    RxManager::loadingScreen.Publish([self] {
        if (!self) return;
        // Read when the screen is covered, not now: the remote configuration may have changed it meanwhile.
        // A player who has finished every map (81) goes home even when LEVEL_START_HOME is set above it:
        // there is no map 81 to start.
        const int map = self->Map();
        if (map < LEVEL_START_HOME && map <= MAX_MAP)
            self->LoadMapAt(map);
        else if (UIManager* ui = UIManager::Instance())
            ui->ShowHome();
    });

    // Binding to the object is what allows the handlers to capture a bare this: the subscriptions
    // end when the object is destroyed.
    RxManager::respawnPlayer.Subscribe([this] { PlayerRespawn(); }).AddTo(object());
    RxManager::nextMap.Subscribe([this] { NextMap(); }).AddTo(object());
    RxManager::playerWin.Subscribe([this] { PlayerWin(); }).AddTo(object());
    RxManager::startGame.Subscribe([this] { LoadMapAt(Map()); }).AddTo(object());
    RxManager::clickPlayAgain.Subscribe([this] { PlayAgain(); }).AddTo(object());
    RxManager::showStar.Subscribe([this](int star) { SaveStarOfMap(star); }).AddTo(object());
}

// A paused app may be ended without further notice, so values that other code set without saving
// are written out now.
void GameplayManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (PreferenceStore* prefs = Prefs()) prefs->Save();
}

// --- maps and rider ----------------------------------------------------------------------------------

Object* GameplayManager::Parent() const {
    return parent.Get();
}

// Null when no rider is held or the bike has no rider root, so each caller needs its own fallback.
RiderRoot* GameplayManager::Rider() const {
    return dynamic_cast<RiderRoot*>(player.Get());
}

bool GameplayManager::IsPlayerCrashed() const {
    RiderRoot* rider = Rider();
    return rider && rider->crashed();
}

// A bike without a rider root, or a rider without a camera target, is followed by its root object;
// null when there is no bike either.
Object* GameplayManager::RiderCameraTarget() const {
    if (RiderRoot* rider = Rider(); rider && rider->CameraTarget()) return rider->CameraTarget();
    return riderObject_.Get();
}

// Runs before the rider exists as well as during the ride, because CreatePlayer needs framing_ to
// be current when it places the camera.
void GameplayManager::FitCamera() {
    CameraFollow* follow = cam.Get();
    if (!follow) return;
    if (Camera* camera = follow->camera()) {
        framedAspect_ = camera->aspect();
        framing_ = RideFraming::For(framedAspect_, camSize);
        // Computed from camSize and not from the current size, so repeated calls do not compound:
        // camSize 5 with zoom 1.2 stays at 6.
        camera->orthographicSize = camSize * framing_.zoom;
    } else {
        Log::Warning(
            "GameplayManager: the camera follow has no Camera on its object; camSize is not applied");
    }
    follow->CalculateScreenSizeAndRatio();
    // Only the rider in play is reframed: a replay or anything else the camera follows keeps its own.
    if (Object* target = RiderCameraTarget()) follow->SetTargetOffset(target, framing_.offset);
}

void GameplayManager::LateFrame() {
    CameraFollow* follow = cam.Get();
    Camera* camera = follow ? follow->camera() : nullptr;
    // framedAspect_ holds the aspect last fitted, so the refit runs when a rotation or resize
    // changes it and not on every frame. Before the first map is loaded the camera is left alone.
    if (camera && isPlayingMap_ > 0 && camera->aspect() != framedAspect_) FitCamera();
}

void GameplayManager::LoadMapAt(int mapNumber) {
    // Looked up first: a map whose template is missing or broken must not leave the game on a ride screen
    // with nothing to ride.
    const std::string path = "Map/Map " + std::to_string(mapNumber);
    auto mapTemplate = Resources::Of(engine()).Load(path);
    if (!mapTemplate) {
        Log::Error("GameplayManager: map " + std::to_string(mapNumber) +
                   " is unavailable (no usable template '" + path + "'); the ride does not start");
        return;
    }

    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        // NextMap raises the saved map before it loads, so a newly unlocked map is logged as a
        // start; a map other than the saved one counts as a replay.
        if (mapNumber == Map())
            analytics->LogLevelStart(mapNumber);
        else
            analytics->LogLevelReplay(mapNumber);
    }
    numberDie = 0;
    FitCamera();
    // Stays set after the map is destroyed; NextMap, PlayAgain and the star saving rely on it to
    // know which map they concern.
    isPlayingMap_ = mapNumber;
    if (UIManager* ui = UIManager::Instance()) ui->ShowGameplay();

    Object* root =
        Parent() ? mapTemplate->Instantiate(Parent()->scene(), Parent()) : mapTemplate->Instantiate(scene());
    MapManager* mapManager = root ? root->GetComponent<MapManager>() : nullptr;
    if (!mapManager) {
        Log::Error("GameplayManager: '" + path + "' has no MapManager on its root; the ride does not start");
        // map_ does not refer to this instance yet, so DestroyMap could not remove it later.
        if (root) root->scene().DestroyImmediate(*root);
        return;
    }
    map_ = mapManager->refAs<MapManager>();
    mapManager->setStartMap(mapNumber);

    if (BackGroundManager* background = BackGroundManager::Instance())
        background->LoadBackGround(mapManager->backGroundId);

    CreatePlayer(mapManager->StartPosition());

    RxManager::resetTime.Publish(true);
    // Left until the new map, background and bike have been loaded, so the sweep does not run
    // halfway through the change.
    Resources::Of(engine()).UnloadUnused();
}

void GameplayManager::CreatePlayer(Vec3 checkpointPos) {
    // PlayerWin switches the follow off, so a new rider has to switch it on again.
    if (CameraFollow* follow = cam.Get()) follow->SetEnabled(true);
    FitCamera();

    ShopManager* shop = ShopManager::Instance();
    const int skinId = shop ? shop->GetSkinIdCurrent() : 0;
    std::string path = "Moto/moto " + std::to_string(skinId);
    auto bike = Resources::Of(engine()).Load(path);
    if (!bike && skinId != 0) {
        // A skin whose bike is missing or broken still gets a ride: the default skin's bike.
        Log::Warning("GameplayManager: skin " + std::to_string(skinId) + " has no usable bike '" + path +
                     "'; riding skin 0's bike instead");
        path = "Moto/moto 0";
        bike = Resources::Of(engine()).Load(path);
    }
    if (!bike) {
        Log::Error("GameplayManager: no rider for skin " + std::to_string(skinId) + " (no usable template '" +
                   path + "')");
        return;
    }
    Object* root = Parent() ? bike->Instantiate(Parent()->scene(), Parent()) : bike->Instantiate(scene());
    if (!root) return;
    Component* riderComponent = nullptr;
    // Found by a cast over the component list, skipping destroyed components; if several match,
    // the last one is taken.
    for (auto& c : root->components())
        if (!c->isDestroyed() && dynamic_cast<RiderRoot*>(c.get())) riderComponent = c.get();
    if (!riderComponent)
        Log::Warning("GameplayManager: '" + path + "' has no rider root component; only its object is kept");
    player = riderComponent ? riderComponent->ref() : Ref<Component>();
    // Kept beside player so that the camera and DestroyPlayer still have an object to work with
    // when the bike has no rider root.
    riderObject_ = root->ref();

    RxManager::resetPos.Publish(true);
    // Placed before the ground search, which casts down from the wheels' current positions. A
    // wheel of radius 0.3 with its centre 0.8 above the track lowers the bike by 0.8 - 0.3 - 0.005
    // = 0.495.
    root->SetPosition(checkpointPos);
    SpawnOnGround(*root);

    // Done after the bike has been lowered, so the camera starts at its final height. It jumps
    // there instead of travelling from the old spot, and the earlier targets go before the new one
    // is added, so that only this rider is followed.
    if (CameraFollow* follow = cam.Get()) {
        Object* target = RiderCameraTarget();
        follow->MoveCameraInstantlyToPosition(
            Vec2{target->position().x + framing_.offset.x, target->position().y + framing_.offset.y});
        follow->RemoveAllTargets(0.0f);
        follow->AddTarget(target, 1.0f, 1.0f, 0.0f, framing_.offset);
    }

    // Without the named snapshot the mixer keeps its current mix.
    if (AudioSystem* audio = AudioSystem::Of(engine()))
        if (audio->mixer().FindSnapshot(snapGamePlay)) audio->mixer().TransitionTo(snapGamePlay, 1.0f);

    if (shop) shop->isRandomSkin = true;
}

// A rider root takes itself down, while a bike without one is removed through its scene. Both
// references are cleared, so until the next CreatePlayer there is no rider to ask; calling this
// without a rider changes nothing.
void GameplayManager::DestroyPlayer() {
    if (RiderRoot* rider = Rider())
        rider->Destroy();
    else if (Object* root = riderObject_.Get())
        root->scene().DestroyImmediate(*root);
    player.Reset();
    riderObject_.Reset();
}

void GameplayManager::PlayerRespawn() {
    DestroyPlayer();
    MapManager* mapManager = map_.Get();
    if (!mapManager) {
        Log::Warning("GameplayManager: respawn without a map in play");
        return;
    }
    // The map goes back to its checkpoint before it is asked for the position of the new rider.
    mapManager->reLoadCurrenCheckPoint();
    RxManager::resetPos.Publish(true);
    CreatePlayer(mapManager->GetPlayerPosition());
}

void GameplayManager::Revive() {
    // Published ahead of startMove, so that the crashed bike is replaced before movement begins.
    // Going through the channel also lets other listeners hear of the respawn.
    RxManager::respawnPlayer.Publish(true);
    RxManager::startMove.Publish(true);
    if (UIManager* ui = UIManager::Instance()) ui->ShowGameplay();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LogLevelRevive(isPlayingMap_);
}

void GameplayManager::NextMap() {
    // Skipping the newest map unlocks the next one. After a win PlayerWin has already done so:
    // riding map 5 with 5 saved, the win stores 6, and 5 no longer equals 6 here, so progress
    // rises by one and not two.
    if (isPlayingMap_ == Map()) SetMap(Map() + 1);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LogLevelSkip(isPlayingMap_);
    DestroyMap();
    // DestroyMap leaves isPlayingMap_ untouched, so this still counts from the map just left.
    LoadMapAt(isPlayingMap_ + 1);
    RxManager::resetTime.Publish(true);
}

void GameplayManager::PlayerWin() {
    if (CameraFollow* follow = cam.Get()) follow->SetEnabled(false);
    // Winning a replay of an earlier map leaves the saved progress as it is.
    if (isPlayingMap_ == Map()) SetMap(Map() + 1);
}

void GameplayManager::PlayAgain() {
    // Copied now, because the action runs later and should reload the map that was being ridden at
    // the time of the request.
    const int again = isPlayingMap_;
    DestroyMap();
    Ref<GameplayManager> self = refAs<GameplayManager>();
    RxManager::loadingScreen.Publish([self, again] {
        if (self) self->LoadMapAt(again);
    });
}

void GameplayManager::DestroyMap() {
    if (MapManager* mapManager = map_.Get()) mapManager->object().scene().Destroy(mapManager->object());
    // Cleared at once, so a respawn or checkpoint query that follows finds no map instead of the
    // one being destroyed.
    map_.Reset();
    DestroyPlayer();
}

void GameplayManager::SaveStarOfMap(int star) {
    // A weaker replay keeps the better record: with 3 stars saved, earning 2 writes nothing. The
    // win is logged either way.
    if (star >= GetStar(isPlayingMap_)) SetStar(isPlayingMap_, star);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->LogLevelWin(isPlayingMap_, star);
}

int GameplayManager::GetCheckPointIndex() const {
    MapManager* mapManager = map_.Get();
    return mapManager ? mapManager->GetCurrentCheckPoint() : 0;
}

// Adds up the stars of maps 1 to LAST_STAR_MAP. With each held to 3 by CheckSavedProgress, the
// total is at most three times that count. Each map costs a store lookup, so avoid calling this
// every frame.
int GameplayManager::TongSoSao() const {
    int total = 0;
    for (int order = 1; order <= LAST_STAR_MAP; ++order) total += GetStar(order);
    return total;
}

// --- coins -------------------------------------------------------------------------------------------

void GameplayManager::AddCoin(int coin) {
    // Held at 0 and at the largest balance a saved integer holds rather than wrapping around.
    SetMoney(SavedRange::Within(int64_t{Money()} + coin, 0, INT_MAX));
    // Read back from the store, so listeners get the limited balance and not the raw sum.
    RxManager::updateMoney.Publish(Money());
    // Zero and negative amounts still refresh the balance but are not announced as a gain.
    if (coin >= 1) RxManager::addCoin.Publish(coin);
}

// Does not refuse a price above the balance: 300 - 500 is held at 0. Purchases go through
// UseMoney, which checks first.
void GameplayManager::SubCoin(int value) {
    SetMoney(SavedRange::Within(int64_t{Money()} - value, 0, INT_MAX));
    RxManager::updateMoney.Publish(Money());
}

void GameplayManager::UseMoney(int value, const std::function<void()>& callbackSuccess) {
    // A negative price is refused because subtracting it would add coins.
    if (value < 0 || Money() < value) {
        RxManager::ActionNotice.Publish("Not Enough Coin");
        return;
    }
    // The callback still sees the balance before payment. SubCoin reads the balance afresh
    // afterwards, so coins changed inside the callback are taken into account.
    if (callbackSuccess) callbackSuccess();
    SubCoin(value);
}

bool GameplayManager::CanFreeCoin() const {
    PreferenceStore* prefs = Prefs();
    // Without a stamp the gift has not been claimed yet, so it is available.
    if (!prefs || !prefs->HasKey(PrefKeys::FREE_COIN)) return true;
    return Clock::IsNewDay(prefs->GetInt(PrefKeys::FREE_COIN));
}

void GameplayManager::OnClickFreeCoin() {
    if (!CanFreeCoin()) return;
    // Stamped before the coins are added, so a listener that asks CanFreeCoin during the payout is
    // already told no.
    WriteInt(Prefs(), PrefKeys::FREE_COIN, Clock::Today());
    AddCoin(COIN_FREE);
    RxManager::freeCoin.Publish(true);
}

void GameplayManager::OnClickVideoCoin() {
    Ref<GameplayManager> self = refAs<GameplayManager>();
    ShowVideoReward(
        [self] {
            // COIN_BONUS is read when the reward is paid, not when the video is requested.
            if (self) self->AddCoin(COIN_BONUS);
        },
        RewardFor::AddCoin);
}

// --- prompts, device, videos -------------------------------------------------------------------------

bool GameplayManager::CanShowRate() const {
    PreferenceStore* prefs = Prefs();
    // The key's presence alone stops the prompt; its value is not read.
    if (prefs && prefs->HasKey(KEYRATE)) return false;
    // Needed ahead of the remainder test: with LEVEL_RATE 15 and DELTA_LEVEL_RATE 10, map 5 gives
    // (5 - 15) % 10 = 0 and would pass.
    if (isPlayingMap_ < LEVEL_RATE) return false;
    // A step of zero means a single prompt at LEVEL_RATE, and keeps the remainder below from
    // dividing by zero.
    if (DELTA_LEVEL_RATE == 0) return isPlayingMap_ == LEVEL_RATE;
    // With 15 and 10 this holds on maps 15, 25 and 35, while map 20 leaves 5 and does not prompt.
    return (isPlayingMap_ - LEVEL_RATE) % DELTA_LEVEL_RATE == 0;
}

void GameplayManager::Vibration() {
    PreferenceStore* prefs = Prefs();
    // The setting is the key's presence, not its value: without the key, the device does not
    // vibrate.
    if (!prefs || !prefs->HasKey(PrefKeys::VIBRATION)) return;
    if (Input* input = engine().GetSystem<Input>()) input->Vibrate(VIBRATION_SECONDS);
}

// The callback is handed to the ad and runs only from its reward callback. If no ad is ready it is
// dropped and the player gets a notice. Each request is logged first, then as either shown or
// failed.
void GameplayManager::ShowVideoReward(std::function<void()> callbackSuccess, RewardFor rewardFor) {
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    AttributionTracking::SendEventShowReward();
    if (analytics) analytics->LogShowReward(Map(), rewardFor);

    AdsManager* ads = AdsManager::Instance();
    if (ads && ads->IsRewardedAdReady()) {
        if (analytics) analytics->LogShowRewardSuccess(Map(), rewardFor);
        Ref<GameplayManager> self = refAs<GameplayManager>();
        ads->ShowRewardedAd([self, rewardFor, callbackSuccess = std::move(callbackSuccess)] {
            // The ad can finish after this manager is gone; the reward is then neither logged nor
            // paid.
            if (!self) return;
            if (AnalyticsManager* a = AnalyticsManager::Instance()) a->LogEarnReward(self->Map(), rewardFor);
            if (callbackSuccess) callbackSuccess();
        });
        return;
    }
    if (analytics) analytics->LogShowRewardFail(Map(), rewardFor);
    RxManager::ActionNotice.Publish("Video Ads are unvailable at the moment");
}

}  // namespace qv
