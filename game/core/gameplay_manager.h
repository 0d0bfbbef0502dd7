// The gameplay manager: starts the game, plays maps, creates the rider and keeps coins, stars and progress.
//
// It owns the map in play and the rider (at most one of each), builds both from resources ("Map/Map {n}",
// "Moto/moto {skin}") under `parent`, and destroys them when a map is left, replayed or advanced. Progress
// lives in the preference store: every property reads the store on each access and every setter saves it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/render/camera_follow.h"
#include "game/core/ride_framing.h"
#include "game/core/singleton_dont_destroy.h"
#include "game/services/analytics_manager.h"

namespace qv {

class MapManager;
class PreferenceStore;
class RiderRoot;
class SkinData;

class GameplayManager : public SingletonDontDestroy<GameplayManager> {
  public:
    using RewardFor = AnalyticsManager::RewardFor;

    // --- fields set in the scene ---------------------------------------------------------------------
    Ref<Object> parent;     // maps and riders are created under it (the scene's root if unset)
    Ref<Component> player;  // the current rider's root component (a RiderRoot), or none
    int numberDie = 0;      // game-over screens since the map was loaded
    Ref<CameraFollow> cam;  // the game camera's follow facility
    float camSize = 5.0f;   // orthographic size given to the camera at every map load and rider
    std::string snapGamePlay = "Gameplay";      // mixer snapshot while riding
    std::string skinCatalogue = "skins/skins";  // resource path of the skin catalogue
    std::shared_ptr<const SkinData> skinData;   // the skin catalogue, read from skinCatalogue

    template <class F>
    static void Reflect(F& f) {
        f.Field("parent", &GameplayManager::parent);
        f.Field("cam", &GameplayManager::cam);
        f.Field("camSize", &GameplayManager::camSize, "m");
        f.Field("snapGamePlay", &GameplayManager::snapGamePlay);
        f.Field("skinCatalogue", &GameplayManager::skinCatalogue);
    }

    // --- constants and tunables ----------------------------------------------------------------------
    static constexpr int MAX_MAP = 80;
    static constexpr int LAST_STAR_MAP = 99;  // TongSoSao counts the stars of maps 1 to this
    static constexpr const char* KEYRATE = "keyrate";
    static constexpr float VIBRATION_SECONDS = 0.4f;

    // Built-in values; the remote configuration overwrites all but RANDOM_SKIN_PRICE. Read them at the
    // moment of use.
    static inline int COIN_BONUS = 1000;
    static inline int COIN_FREE = 500;
    static inline int RANDOM_SKIN_PRICE = 15000;
    static inline int TIME_FREE_SPIN = 12;
    static inline int LEVEL_RATE = 15;
    static inline int DELTA_LEVEL_RATE = 10;
    static inline int LEVEL_X2COIN = 5;
    static inline int LEVEL_START_HOME = 2;
    static inline int START_VIDEO_GIFT = 0;
    static inline int NUMBER_VIDEO_PREMIUM = 12;
    static inline int NUMBER_VIDEO_COIN = 6;
    // Back to the built-in values (each test is a fresh run of the game).
    static void ResetTunables();

    // --- saved progress ------------------------------------------------------------------------------
    int Map() const;
    void SetMap(int value);
    int StartGameCount() const;
    void SetStartGameCount(int value);
    int Money() const;
    void SetMoney(int value);
    int Spin() const;
    void SetSpin(int value);
    int GetStar(int order) const;
    void SetStar(int order, int value);
    float GetBestTime(int order) const;
    void SetBestTime(int order, float value);

    int IsPlayingMap() const { return isPlayingMap_; }
    // True while the rider in play has crashed and not yet been replaced: the parts tagged "Player" that
    // still move about are a wreck, and what they reach counts for nothing.
    bool IsPlayerCrashed() const;
    MapManager* map() const { return map_.Get(); }

    // --- maps and rider ------------------------------------------------------------------------------
    void LoadMapAt(int mapNumber);
    void CreatePlayer(Vec3 checkpointPos);
    void PlayerRespawn();
    void Revive();
    void NextMap();
    void PlayerWin();
    void PlayAgain();
    void DestroyMap();
    void SaveStarOfMap(int star);
    int GetCheckPointIndex() const;
    int TongSoSao() const;  // stars of every map added up

    // --- coins ---------------------------------------------------------------------------------------
    void AddCoin(int coin);
    void SubCoin(int value);
    void UseMoney(int value, const std::function<void()>& callbackSuccess);
    bool CanFreeCoin() const;
    void OnClickFreeCoin();
    void OnClickVideoCoin();

    // --- prompts, device, videos ---------------------------------------------------------------------
    bool CanShowRate() const;
    void Vibration();
    void ShowVideoReward(std::function<void()> callbackSuccess, RewardFor rewardFor);

    // --- lifecycle -----------------------------------------------------------------------------------
    void OnCreated() override;
    void OnStarted() override;
    void OnApplicationPause(bool paused) override;
    // Frames the ride again when the window changes shape (turned upright or back).
    void LateFrame() override;

  private:
    PreferenceStore* Prefs() const;
    RiderRoot* Rider() const;
    Object* Parent() const;
    void DestroyPlayer();
    void FitCamera();
    Object* RiderCameraTarget() const;
    void LoadSkinCatalogue();
    void CheckSavedProgress();

    Ref<MapManager> map_;
    std::string loadedCatalogue_;
    Ref<Object> riderObject_;  // the rider template's root, for riders without a RiderRoot
    int isPlayingMap_ = 0;
    RideFraming framing_;
    float framedAspect_ = 0.0f;  // the camera's aspect the framing was made for
};

}  // namespace qv
