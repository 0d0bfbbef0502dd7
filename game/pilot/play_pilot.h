// The play-through autopilot: a player who plays the whole game through its screens. It rides with the
// driving autopilot and does everything else only by clicking the buttons it can see, through the input
// layer, where they are drawn, as a player's mouse would; a button that is hidden, covered, not interactable
// or shut off cannot be clicked, so a layout fault shows up as a run that cannot go on.
//
// It plays like a sensible player with a mind of its own (a seeded random source): on victory mostly NEXT,
// sometimes a replay, home then PLAY, or map selection; on game over the free revive, then a replay; now and
// then a pause and a resume, a look at another skin, or a risky lean that ends in a crash; any popup gets
// the thrifty answer or its close button.
//
// A dead end, DEAD_END_SECONDS of real game time with no progress (no map started, no screen change, the
// rider not getting anywhere, nothing that can be pressed doing anything), ends the run as a failure that
// says what was on the screen.
//
//   PlayPilot pilot(engine, {.maps = 3});
//   while (!pilot.done()) { pilot.BeforeFrame(); engine.Frame(dt); }
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "game/core/disposable.h"
#include "game/pilot/screen_buttons.h"

namespace qv {

class Autopilot;
class Engine;
class LoadingPanel;
class Object;
class RewardReelScreen;

struct PlayPilotOptions {
    // Maps to finish (a map finished again counts once); 0: play until the last map is finished and
    // "Coming Soon!" shows.
    int maps = 0;
    uint64_t seed = 0x91a7ULL;
    // Seconds a player takes to look at a new screen before clicking (real time in a window).
    float thinkSeconds = 0.6f;
    // How often the player does something other than go straight on (0: never).
    float whims = 1.0f;
    // The share of the buttons pressed with the keyboard (Tab to the button, then Enter) rather than the
    // mouse.
    float keys = 0.3f;
};

struct PlayReport {
    bool goalReached = false;
    int mapsFinished = 0;  // different maps finished in this run
    int finishes = 0;      // every victory, replays too
    int highestMap = 0;    // the saved highest map reached at the end
    int coins = 0;         // the saved balance at the end
    int skinsOwned = 0;    // of the catalogue
    int revives = 0;       // revive buttons pressed that brought the rider back
    int crashes = 0;       // rider crashes
    int replays = 0;       // maps started again
    int restarts = 0;      // of those, from the ride screen when the rider was stuck
    int pauses = 0;        // pause menus opened
    int clicks = 0;        // buttons clicked with the mouse
    int keyPresses = 0;    // buttons pressed with the keyboard
    int deadEnds = 0;
    int videoButtons = 0;                // video buttons clicked (x2 coins, +coins, try skin, revive, skip)
    int skinsBought = 0;                 // random coin skins bought in the shop
    int skinsChosen = 0;                 // owned skins tapped in MY SKINS to ride with
    int ridesOnChosenSkin = 0;           // maps started on the skin just chosen
    int rescueVideos = 0;                // rescue skins' Try or Get (by video) pressed in the shop
    int reels = 0;                       // reward reels that came up
    int reelsClosed = 0;                 // of those, closed before their end
    int wheelSpins = 0;                  // lucky-wheel spins taken (stored and free ones)
    int giftBoxesOpened = 0;             // gift boxes tapped open
    int giftVideos = 0;                  // videos asked for toward the gift boxes
    int replaysWatched = 0;              // recorded rides watched (the one just finished, a best run)
    std::map<std::string, int> screens;  // each screen with how often it came up
    std::string failure;                 // why the run ended early, with what was on screen
    double simSeconds = 0.0;             // real game time played (paused time included)
};

class PlayPilot {
  public:
    static constexpr double DEAD_END_SECONDS = 20.0;
    // A map failed this many times in a row is one the pilot cannot get past.
    static constexpr int MAX_TRIES = 6;
    // Seconds of a replay watched before going back.
    static constexpr float REPLAY_WATCH_SECONDS = 3.0f;
    static constexpr float RISK_CHANCE = 0.2f;        // of a first try at a map
    static constexpr float PAUSE_CHANCE = 0.15f;      // of a try at a map
    static constexpr double RISK_HOLD_SECONDS = 4.0;  // of the risky lean before it gives up on crashing
    // A rider who gets nowhere for this long (stuck on its back, wedged in a pit) starts the map again
    // with the ride screen's restart button, as a player would.
    static constexpr double STUCK_SECONDS = 10.0;
    // Game seconds of waiting off the gas (for a gate, a platform) that count as getting somewhere, from the
    // last metres won.
    static constexpr double WAIT_SECONDS = 30.0;
    // A revived rider that crashes within this much riding was killed by what was left of the crash: the
    // run fails.
    static constexpr double REVIVE_GRACE_SECONDS = 1.5;
    static constexpr float VIDEO_CHANCE = 0.35f;       // of pressing a video button a screen offers
    static constexpr float HOME_VIDEO_CHANCE = 0.1f;   // of each video button on the home screen
    static constexpr float REEL_CLOSE_CHANCE = 0.15f;  // of closing a reward reel before its end
    static constexpr int SKIP_AFTER_TRIES = 3;         // tries at a map before a skip is thought of
    static constexpr float SHOP_CHANCE = 0.06f;        // of a look into the shop from home or victory
    static constexpr int SHOP_LOOKS = 3;               // things tried in the shop before going back
    static constexpr float SKIN_SWITCH_CHANCE = 0.3f;  // of changing to another owned skin (all ridden)
    static constexpr float RESCUE_LOOK_CHANCE = 0.5f;  // of tapping another rescue skin on its tab
    static constexpr float RESCUE_TAB_CHANCE = 0.5f;   // of a look at the rescue tab while one is lacking

    PlayPilot(Engine& engine, PlayPilotOptions options);
    ~PlayPilot();
    PlayPilot(const PlayPilot&) = delete;
    PlayPilot& operator=(const PlayPilot&) = delete;

    // Looks at the screen and acts, before each frame.
    void BeforeFrame();
    // The goal is reached, or the run has failed.
    bool done() const { return report_.goalReached || !report_.failure.empty(); }
    // The report so far, with the saved progress read now.
    PlayReport report() const;
    // What is on the screen now: the screens up and the buttons that can be clicked.
    std::string DescribeScreen() const;
    // The name of the screen up now ("Home", "MapPanel", "Gameplay", "Pause", "Loading", ...).
    std::string ScreenName() const;

  private:
    bool offerTried_ = false;  // the skin offer in view had its one go at a video
    int shopLooks_ = 0;        // things tried on this visit of the shop
    // Whether the coins buy a random coin skin and one is left to buy.
    bool CanBuyCoinSkin() const;
    void Shop(const std::vector<ScreenButton>& buttons);
    // In MY SKINS an owned skin not ridden yet (now and then any other) is tapped to ride with; on the
    // rescue tab its video is taken when one is offered (a trial of a skin not reached yet, or the skin of a
    // map reached), or another rescue skin looked at. False when nothing was pressed.
    bool ChooseSkin(const std::vector<ScreenButton>& buttons);
    std::vector<int> skinsRidden_;  // skins a map was started on
    int skinChosen_ = -1;           // the skin last chosen in the shop, until a map starts
    bool trialTried_ = false;       // on this visit of the shop
    bool rescueLooked_ = false;     // on this visit of the shop
    // A rescue skin the player neither owns nor rides on trial.
    bool RescueSkinLacking() const;
    bool skinPicked_ = false;  // on this visit of the shop
    int offersSeen_ = 0;
    int wheelPopups_ = 0;  // lucky-wheel coin popups seen; every other one tries the doubling video
    // The lucky wheel and the gift boxes, when their dots say something waits there: spin what is free,
    // open a box and bank a video, then back. False when nothing was pressed.
    bool ChooseRewards(const std::vector<ScreenButton>& buttons);
    static bool DotShown(const ScreenButton& button);
    void Observe();
    // The loading cover and the reward reel, found again only when the tree has changed since.
    void FindScreenParts() const;
    void Progress();
    void Ride();
    void Drive(bool gas, bool brake, int lean);
    void ReleaseControls();
    void Choose(const std::vector<ScreenButton>& buttons);
    bool Click(const std::vector<ScreenButton>& buttons, const std::string& suffix);
    void Press(const ScreenButton& button);
    // Goes on with a press by the keyboard: one Tab a frame until the button has the focus, then Enter.
    // False when there is none under way.
    bool PressByKeys();
    // Clicks a video button, at most once per showing of a screen.
    bool ClickVideo(const std::vector<ScreenButton>& buttons, const std::string& suffix);
    const ScreenButton* MapButton(const std::vector<ScreenButton>& buttons, int map) const;
    void StartOfTry();
    bool Chance(float p);
    double Now() const;
    void Fail(const std::string& why);

    Engine& engine_;
    PlayPilotOptions options_;
    Random random_;
    Tapper tapper_;
    Ref<Button> keyTarget_;  // the button being reached with the keyboard
    int keySteps_ = 0;
    std::unique_ptr<Autopilot> autopilot_;
    const Object* rider_ = nullptr;
    PlayReport report_;
    std::vector<int> mapsWon_;
    std::vector<Disposable> subscriptions_;

    // What FindScreenParts found, and the tree version it holds for (none yet: ~0).
    mutable uint64_t partsVersion_ = ~0ULL;
    mutable LoadingPanel* loadingCover_ = nullptr;
    mutable RewardReelScreen* reelScreen_ = nullptr;
    std::string screen_;           // the screen seen last frame
    double screenSince_ = 0.0;     // when it came up
    double lastProgress_ = 0.0;    // last time something moved on
    double nextAction_ = 0.0;      // no click before this
    double reelCloseAt_ = -1.0;    // when to close the reel on screen; <0: watch it to the end
    double videoTriedOn_ = -1.0;   // the screen showing (its start) on which a video button was last tried
    bool giftBoxOpened_ = false;   // on this visit of the gift boxes
    bool giftVideoAsked_ = false;  // on this visit of the gift boxes
    float bestX_ = -1e30f;         // furthest the rider has got on this try
    uint64_t tryFrame_ = ~0ULL;    // the frame the try under way started in
    int tryMap_ = 0;               // the map of the try under way
    int triesOnMap_ = 0;           // tries in a row at tryMap_ without finishing it
    bool comingSoon_ = false;      // "Coming Soon!" was shown since the last map was won
    bool finishedTry_ = false;     // over the finish line on the try under way
    // Plans for the try under way, drawn when it starts.
    double riskAt_ = -1.0;      // ride seconds into the try at which to take the risk; <0: none
    double pauseAt_ = -1.0;     // ride seconds at which to pause; <0: none
    double rideSeconds_ = 0.0;  // of the try under way, riding
    double waited_ = 0.0;       // game s off the gas since the rider last got further
    double riskSince_ = -1.0;
    double revivedAt_ = -1.0;  // ride seconds of the try when the last revive was pressed; <0: none
    bool held_[4] = {};        // gas, brake, lean back, lean forward
    bool touching_[4] = {};    // held by a finger on its button (else by its key)
    Vec2 touchAt_[4];
};

}  // namespace qv
