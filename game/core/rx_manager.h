// The event hub: one broadcast channel per kind of game event, for the whole run of the program.
//
// Components report what happened by publishing here and react by subscribing; they hold no references to
// one another. Channels are never replaced, completed or errored. Boolean channels are pure signals:
// publishers send true and nobody reads it.
//
//   RxManager::playerDie.Subscribe([this] { ShowGameOver(); }).AddTo(object());   // object lifetime
//   RxManager::checkStar.Publish(rideSeconds);
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/core/subject.h"

namespace qv {

class CheckpointControl;
class AudioClip;

class RxManager {
  public:
    RxManager() = delete;

    // --- skins -----------------------------------------------------------------------------------------
    static inline Subject<int> selectSkinId;  // the current skin id after a selection, or on a list opening
    static inline Subject<int> NewSkinPanel;  // skin id to announce in the new-skin popup
    static inline Subject<bool> openShop;     // no listener

    // --- checkpoints -----------------------------------------------------------------------------------
    static inline Subject<CheckpointControl*> saveCheckpoint;     // the checkpoint the rider entered
    static inline Subject<CheckpointControl*> preloadCheckpoint;  // the checkpoint whose segment to load

    // --- the ride --------------------------------------------------------------------------------------
    static inline Subject<bool> triggerTrap;    // a deadly contact of the rider or the bike
    static inline Subject<bool> playerDie;      // once per crash
    static inline Subject<bool> respawnPlayer;  // a revive
    static inline Subject<bool> nextMap;
    static inline Subject<bool> playerWin;
    static inline Subject<bool> startMove;  // the first driving input: the ride timer runs
    static inline Subject<bool> resetPos;   // no listener
    static inline Subject<int> flip;        // landed flips (count, positive)
    static inline Subject<bool> ShakeCamera;

    // --- the ride timer and stars ----------------------------------------------------------------------
    static inline Subject<bool> resetTime;
    static inline Subject<bool> stopTime;
    static inline Subject<bool> pauseTime;
    static inline Subject<float> checkStar;        // ride time, seconds
    static inline Subject<int> showBestTimeAtMap;  // map number
    static inline Subject<int> timeGet1Star;       // seconds
    static inline Subject<int> timeGet2Star;       // seconds
    static inline Subject<int> timeGet3Star;       // seconds
    static inline Subject<int> showStar;           // stars 0..3

    // --- buttons and screens ---------------------------------------------------------------------------
    static inline Subject<bool> clickSecectMap;
    static inline Subject<bool> startGame;
    static inline Subject<bool> clickPlayAgain;
    static inline Subject<bool> clickPause;
    static inline Subject<bool> clickShopButton;
    static inline Subject<std::function<void()>> loadingScreen;  // run once the loading screen covers
    static inline Subject<std::function<void()>> blackPanel;     // run once the black fade covers
    static inline Subject<std::string> ActionNotice;             // a short notice for the player

    // --- coins -----------------------------------------------------------------------------------------
    static inline Subject<int> updateMoney;  // the new coin balance
    static inline Subject<int> addCoin;      // coins granted
    static inline Subject<bool> freeCoin;

    // --- audio -----------------------------------------------------------------------------------------
    static inline Subject<bool> audioClick;
    static inline Subject<std::shared_ptr<AudioClip>> playAudioE;
};

}  // namespace qv
