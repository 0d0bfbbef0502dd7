#include "game/pilot/play_pilot.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/ui/ui_system.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/loading_panel.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/pilot/autopilot.h"
#include "game/replay/replay_director.h"
#include "game/rewards/spin_panel.h"
#include "game/screens/reward_reel_screen.h"
#include "game/skins/button_skin.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {
namespace {

constexpr const char* COMING_SOON = "Coming Soon!";
// Metres the rider must get past its best on a try to count as getting somewhere.
constexpr float PROGRESS_METRES = 1.0f;

const char* MainScreenName(UIManager::MainScreen s) {
    switch (s) {
        case UIManager::MainScreen::None:
            return "None";
        case UIManager::MainScreen::Home:
            return "Home";
        case UIManager::MainScreen::MapPanel:
            return "MapPanel";
        case UIManager::MainScreen::Gameplay:
            return "Gameplay";
        case UIManager::MainScreen::GameOver:
            return "GameOver";
        case UIManager::MainScreen::Victory:
            return "Victory";
        case UIManager::MainScreen::Spin:
            return "Spin";
        case UIManager::MainScreen::Gift:
            return "Gift";
        case UIManager::MainScreen::Shop:
            return "Shop";
    }
    return "?";
}

PlayerManager* CurrentRider() {
    GameplayManager* gameplay = GameplayManager::Instance();
    return gameplay ? dynamic_cast<PlayerManager*>(gameplay->player.Get()) : nullptr;
}

const char* ACTIONS[4] = {Input::ACTION_GAS, Input::ACTION_BRAKE, Input::ACTION_LEAN_BACK,
                          Input::ACTION_LEAN_FORWARD};
// The on-screen driving buttons of the same four controls, each held by a finger of its own.
const char* DRIVING_BUTTONS[4] = {"Gameplay Screen/Gas", "Gameplay Screen/Brake", "Gameplay Screen/Lean Back",
                                  "Gameplay Screen/Lean Forward"};
constexpr int64_t FIRST_DRIVING_FINGER = 100;

}  // namespace

PlayPilot::PlayPilot(Engine& engine, PlayPilotOptions options)
    : engine_(engine), options_(options), random_(options.seed) {
    lastProgress_ = Now();
    subscriptions_.push_back(RxManager::resetTime.Subscribe([this] { StartOfTry(); }));
    subscriptions_.push_back(RxManager::playerDie.Subscribe([this] {
        // Rolling into the wall past the finish is no crash of the ride.
        if (finishedTry_) return;
        ++report_.crashes;
        if (revivedAt_ >= 0.0 && rideSeconds_ - revivedAt_ < REVIVE_GRACE_SECONDS)
            Fail("the revived rider crashed " +
                 std::to_string(static_cast<int>((rideSeconds_ - revivedAt_) * 1000.0)) +
                 " ms after the revive on map " + std::to_string(tryMap_));
        revivedAt_ = -1.0;
    }));
    subscriptions_.push_back(RxManager::stopTime.Subscribe([this] {
        // Over the line: a player lets go of the controls and watches.
        finishedTry_ = true;
    }));
    subscriptions_.push_back(RxManager::playerWin.Subscribe([this] {
        GameplayManager* gameplay = GameplayManager::Instance();
        const int map = gameplay ? gameplay->IsPlayingMap() : 0;
        ++report_.finishes;
        if (std::find(mapsWon_.begin(), mapsWon_.end(), map) == mapsWon_.end()) mapsWon_.push_back(map);
        triesOnMap_ = 0;
        comingSoon_ = false;
        Progress();
    }));
    subscriptions_.push_back(RxManager::ActionNotice.Subscribe([this](const std::string& text) {
        if (text == COMING_SOON) comingSoon_ = true;
    }));
}

PlayPilot::~PlayPilot() {
    for (Disposable& d : subscriptions_) d.Dispose();
    if (Input* input = engine_.GetSystem<Input>()) {
        tapper_.Step(*input);
        ReleaseControls();
    }
}

double PlayPilot::Now() const {
    return engine_.time().unscaledTime;
}

bool PlayPilot::Chance(float p) {
    return random_.Value() < p * options_.whims;
}

void PlayPilot::Progress() {
    lastProgress_ = Now();
}

void PlayPilot::Fail(const std::string& why) {
    if (report_.failure.empty()) report_.failure = why;
}

void PlayPilot::StartOfTry() {
    // A map load and the move to the next map may both reset the clock in one frame: one try.
    if (engine_.frameCount() == tryFrame_) return;
    tryFrame_ = engine_.frameCount();
    GameplayManager* gameplay = GameplayManager::Instance();
    const int map = gameplay ? gameplay->IsPlayingMap() : 0;
    if (map == tryMap_) {
        ++triesOnMap_;
        ++report_.replays;
    } else {
        tryMap_ = map;
        triesOnMap_ = 1;
    }
    if (triesOnMap_ > MAX_TRIES)
        Fail("map " + std::to_string(map) + " was not finished in " + std::to_string(MAX_TRIES) + " tries");
    bestX_ = -1e30f;
    waited_ = 0.0;
    rideSeconds_ = 0.0;
    riskSince_ = -1.0;
    revivedAt_ = -1.0;
    finishedTry_ = false;
    // A risk on a first try only, so that a map is never lost twice to a whim.
    riskAt_ = triesOnMap_ == 1 && Chance(RISK_CHANCE) ? random_.Range(3.0f, 9.0f) : -1.0;
    pauseAt_ = Chance(PAUSE_CHANCE) ? random_.Range(1.0f, 12.0f) : -1.0;
    if (ShopManager* shop = ShopManager::Instance()) {
        const int skin = shop->GetSkinIdCurrent();
        if (std::find(skinsRidden_.begin(), skinsRidden_.end(), skin) == skinsRidden_.end())
            skinsRidden_.push_back(skin);
        if (skin == skinChosen_) ++report_.ridesOnChosenSkin;
        skinChosen_ = -1;
    }
    Progress();
}

void PlayPilot::FindScreenParts() const {
    // Looked at every frame, and the reel is found among inactive objects too (a walk of the whole scene):
    // which components the scene holds and which objects are active change only with the tree.
    if (partsVersion_ == engine_.treeVersion()) return;
    partsVersion_ = engine_.treeVersion();
    Scene* scene = engine_.FindScene("Home");
    loadingCover_ = scene ? scene->FindComponent<LoadingPanel>() : nullptr;
    reelScreen_ = scene ? scene->FindComponent<RewardReelScreen>(true) : nullptr;
}

std::string PlayPilot::ScreenName() const {
    FindScreenParts();
    if (loadingCover_ && loadingCover_->shown()) return "Loading";
    if (reelScreen_ && reelScreen_->playing()) return "Reel";
    UIManager* ui = UIManager::Instance();
    if (!ui) return "None";
    if (ui->pauseShown()) return "Pause";
    if (ui->mainScreen() == UIManager::MainScreen::Victory)
        if (WinnerPanel* winner = ui->winnerPanel.Get())
            if (Object* rate = winner->ratePanel.Get(); rate && rate->activeInHierarchy())
                return "RatePrompt";
    return MainScreenName(ui->mainScreen());
}

std::string PlayPilot::DescribeScreen() const {
    std::string out = "screen " + ScreenName() + "; screens up:";
    if (UIManager* ui = UIManager::Instance())
        for (const Ref<Object>& root : ui->screenRoots())
            if (root && root->activeInHierarchy()) out += " '" + root->name() + "'";
    out += "; buttons that can be clicked:";
    const std::vector<ScreenButton> buttons = PressableButtons(engine_);
    if (buttons.empty()) out += " none";
    for (const ScreenButton& b : buttons) out += " '" + b.path + "'";
    if (UiSystem* ui = engine_.GetSystem<UiSystem>(); ui && ui->inputBlocked()) out += " (input is blocked)";
    return out;
}

PlayReport PlayPilot::report() const {
    PlayReport r = report_;
    r.mapsFinished = static_cast<int>(mapsWon_.size());
    r.simSeconds = Now();
    if (GameplayManager* gameplay = GameplayManager::Instance()) {
        r.highestMap = gameplay->Map();
        r.coins = gameplay->Money();
        if (ShopManager* shop = ShopManager::Instance(); shop && gameplay->skinData) {
            const SkinData& c = *gameplay->skinData;
            auto count = [&](const auto& list) {
                for (const auto& s : list) r.skinsOwned += shop->IsOwnSkin(s.skinID) ? 1 : 0;
            };
            count(c.premiumSkin);
            count(c.rescueSkin);
            count(c.coinSkin);
        }
    }
    return r;
}

void PlayPilot::Observe() {
    const std::string screen = ScreenName();
    if (screen != screen_) {
        screen_ = screen;
        screenSince_ = Now();
        if (screen != "None") ++report_.screens[screen];
        Progress();
        // A player looks before clicking.
        nextAction_ = Now() + options_.thinkSeconds * random_.Range(0.7f, 1.4f);
        // Most reels are watched to the end; now and then one is closed part of the way in.
        if (screen == "Reel") {
            ++report_.reels;
            reelCloseAt_ = Chance(REEL_CLOSE_CHANCE) ? Now() + random_.Range(0.5f, 4.0f) : -1.0;
        }
    }
}

void PlayPilot::BeforeFrame() {
    if (done()) return;
    Input* input = engine_.GetSystem<Input>();
    if (!input) {
        Fail("the game has no input layer");
        return;
    }
    Observe();

    GameplayManager* gameplay = GameplayManager::Instance();
    if (options_.maps > 0 && static_cast<int>(mapsWon_.size()) >= options_.maps && screen_ == "Victory") {
        report_.goalReached = true;
        ReleaseControls();
        return;
    }
    if (options_.maps == 0 && comingSoon_ && gameplay && gameplay->Map() > GameplayManager::MAX_MAP) {
        report_.goalReached = true;
        return;
    }
    if (Now() - lastProgress_ > DEAD_END_SECONDS) {
        ++report_.deadEnds;
        Fail("dead end: nothing moved on for " + std::to_string(static_cast<int>(DEAD_END_SECONDS)) + " s; " +
             DescribeScreen());
        return;
    }

    // The second half of a click: the button lets go a frame after it was pressed.
    if (tapper_.Step(*input)) return;

    if (PressByKeys()) return;

    // Riding is checked on the gas button alone; the whole list of buttons is made only when wanted.
    PlayerManager* rider = CurrentRider();
    const bool riding = rider && !rider->isDie() && !finishedTry_ && screen_ == "Gameplay" &&
                        CanPressButton(engine_, "Gameplay Screen/Gas");
    if (riding) {
        Ride();
        return;
    }
    const std::vector<ScreenButton> buttons = PressableButtons(engine_);
    ReleaseControls();
    if (Now() >= nextAction_) Choose(buttons);
}

// --- riding ----------------------------------------------------------------------------------------------

void PlayPilot::Ride() {
    PlayerManager* rider = CurrentRider();
    if (&rider->object() != rider_) {
        // A new rider (a new try, a revive) starts with a fresh mind: no stall or flip under way.
        rider_ = &rider->object();
        autopilot_ = std::make_unique<Autopilot>();
        // One risk a try: a revived rider rides on with care.
        if (riskSince_ >= 0.0) riskAt_ = -1.0;
    }
    const float dt = engine_.time().deltaTime;
    rideSeconds_ += dt;
    if (Rigidbody* frame = rider->moto.Get()) {
        const float x = frame->object().position().x;
        if (x > bestX_ + PROGRESS_METRES) {
            bestX_ = x;
            waited_ = 0.0;
            Progress();
        }
    }

    if (Now() - lastProgress_ > STUCK_SECONDS && Now() >= nextAction_) {
        const std::vector<ScreenButton> buttons = PressableButtons(engine_);
        ReleaseControls();
        if (Click(buttons, "Gameplay Screen/Play Again")) ++report_.restarts;
        return;
    }
    if (pauseAt_ >= 0.0 && rideSeconds_ >= pauseAt_ && Now() >= nextAction_) {
        const std::vector<ScreenButton> buttons = PressableButtons(engine_);
        pauseAt_ = -1.0;
        ReleaseControls();
        if (Click(buttons, "Gameplay Screen/Pause")) ++report_.pauses;
        return;
    }
    if (riskAt_ >= 0.0 && rideSeconds_ >= riskAt_) {
        // Showing off on the ground: full gas and leaning back until the bike goes over.
        if (riskSince_ < 0.0) riskSince_ = rideSeconds_;
        if (rideSeconds_ - riskSince_ < RISK_HOLD_SECONDS) {
            Drive(true, false, 1);
            return;
        }
        riskAt_ = -1.0;
    }
    const AutopilotControls want = autopilot_->Decide(*rider, dt);
    // Off the gas, the autopilot waits for the way to open (a shut gate, a platform to carry it over water):
    // a rider biding its time is not stuck, for a while.
    if (!want.gas && waited_ < WAIT_SECONDS) {
        waited_ += dt;
        Progress();
    }
    Drive(want.gas, want.brake, want.lean);
}

void PlayPilot::Drive(bool gas, bool brake, int lean) {
    Input* input = engine_.GetSystem<Input>();
    const bool want[4] = {gas, brake, lean > 0, lean < 0};
    // Releases first, so that a lean that changes side never falls back to the old one in between.
    std::vector<ScreenButton> buttons;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 4; ++i) {
            if (want[i] == held_[i] || want[i] != (pass == 1)) continue;
            held_[i] = want[i];
            const int64_t finger = FIRST_DRIVING_FINGER + i;
            if (!want[i]) {
                touching_[i] ? input->FingerUp(finger, touchAt_[i]) : input->ReleaseAction(ACTIONS[i]);
                touching_[i] = false;
                continue;
            }
            // A finger on the button where it is drawn, as a touch player rides: it reaches the bike before
            // the frame's physics, as the rides the maps were made with do. The key is the way in only
            // when the button cannot be touched.
            if (buttons.empty()) buttons = PressableButtons(engine_);
            if (const ScreenButton* b = FindButton(buttons, DRIVING_BUTTONS[i])) {
                touchAt_[i] = b->at;
                touching_[i] = true;
                input->FingerDown(finger, b->at);
            } else {
                input->PressAction(ACTIONS[i]);
            }
        }
}

void PlayPilot::ReleaseControls() {
    if (held_[0] || held_[1] || held_[2] || held_[3]) Drive(false, false, 0);
}

// --- the screens ---------------------------------------------------------------------------------------

bool PlayPilot::Click(const std::vector<ScreenButton>& buttons, const std::string& suffix) {
    const ScreenButton* b = FindButton(buttons, suffix);
    if (!b) return false;
    Press(*b);
    return true;
}

void PlayPilot::Press(const ScreenButton& b) {
    nextAction_ = Now() + options_.thinkSeconds * random_.Range(0.7f, 1.4f);
    if (random_.Value() < options_.keys) {
        keyTarget_ = b.button;
        keySteps_ = 0;
        PressByKeys();
        return;
    }
    tapper_.Tap(*engine_.GetSystem<Input>(), b.at);
    ++report_.clicks;
}

bool PlayPilot::PressByKeys() {
    if (!keyTarget_) return false;
    Input& input = *engine_.GetSystem<Input>();
    UiSystem* ui = engine_.GetSystem<UiSystem>();
    // Every button the focus can reach, and one lap more, is as far as a player tabs before reaching for
    // the mouse.
    constexpr int MAX_TABS = 40;
    if (!ui || !ui->CanPress(keyTarget_.Get()) || keySteps_ > MAX_TABS) {
        const Ref<Button> target = keyTarget_;
        keyTarget_.Reset();
        if (!target || !ui || !ui->CanPress(target.Get())) return false;
        for (const ScreenButton& b : PressableButtons(engine_))
            if (b.button.Get() == target.Get()) {
                tapper_.Tap(input, b.at);
                ++report_.clicks;
            }
        return true;
    }
    ++keySteps_;
    if (ui->focusedButton() == keyTarget_.Get()) {
        tapper_.TapKey(input, Key::Enter);
        keyTarget_.Reset();
        ++report_.keyPresses;
    } else {
        tapper_.TapKey(input, Key::Tab);
    }
    return true;
}

bool PlayPilot::ClickVideo(const std::vector<ScreenButton>& buttons, const std::string& suffix) {
    // Only once per screen showing: a video button whose video is not ready says so and stays put.
    if (videoTriedOn_ == screenSince_) return false;
    if (!Click(buttons, suffix)) return false;
    videoTriedOn_ = screenSince_;
    ++report_.videoButtons;
    return true;
}

const ScreenButton* PlayPilot::MapButton(const std::vector<ScreenButton>& buttons, int map) const {
    const std::string label = std::to_string(map);
    for (const ScreenButton& b : buttons)
        if (b.name() == "Button Map" && b.label == label) return &b;
    return nullptr;
}

void PlayPilot::Choose(const std::vector<ScreenButton>& buttons) {
    GameplayManager* gameplay = GameplayManager::Instance();
    const int highest = gameplay ? gameplay->Map() : 1;

    // A reel plays: watch it, or close it at the moment chosen when it came up.
    if (screen_ == "Reel") {
        if (reelCloseAt_ >= 0.0 && Now() >= reelCloseAt_ && Click(buttons, "Reel Screen/Close")) {
            reelCloseAt_ = -1.0;
            ++report_.reelsClosed;
        }
        return;
    }
    // A popup first: the thrifty answer.
    if (Click(buttons, "Rate Panel/Maybe Later")) return;
    if (Click(buttons, "Daily Bonus/Panel/Close")) return;
    if (Click(buttons, "New Skin/Panel/Close")) return;
    if (FindButton(buttons, "Skin Offer/Panel/Get") || FindButton(buttons, "Skin Offer/Panel/Try") ||
        FindButton(buttons, "Skin Offer/Panel/Continue")) {
        // A skin offer: every other one a go at the video (which may not be there), else carry on once
        // the continue button shows. Counted rather than drawn, so the popups leave the ride's whims as
        // they were.
        if (!offerTried_) {
            offerTried_ = true;
            if (options_.whims > 0.0f && offersSeen_++ % 2 == 0 &&
                (Click(buttons, "Skin Offer/Panel/Get") || Click(buttons, "Skin Offer/Panel/Try")))
                return;
        }
        if (Click(buttons, "Skin Offer/Panel/Continue")) offerTried_ = false;
        return;
    }

    // A replay is watched for a moment (all of it would cost a whole ride's time), then left.
    if (Scene* home = engine_.FindScene("Home"))
        if (const ReplayDirector* replay = ReplayDirector::In(*home); replay && replay->watching()) {
            if (replay->clock() < REPLAY_WATCH_SECONDS && !replay->done()) {
                Progress();
                return;
            }
            if (Click(buttons, "Replay Screen/Back")) return;
        }

    if (ChooseRewards(buttons)) return;
    if (screen_ == "Shop") {
        Shop(buttons);
        return;
    }
    shopLooks_ = 0;
    trialTried_ = false;
    rescueLooked_ = false;
    skinPicked_ = false;

    if (FindButton(buttons, "Pause Screen/Panel/Resume")) {
        // A map that keeps beating the player: skipped by video from the pause menu.
        if (triesOnMap_ >= SKIP_AFTER_TRIES && Chance(VIDEO_CHANCE) &&
            ClickVideo(buttons, "Pause Screen/Panel/Skip"))
            return;
        const float roll = random_.Value();
        if (roll < 0.06f * options_.whims && Click(buttons, "Pause Screen/Panel/Replay")) return;
        if (roll < 0.12f * options_.whims && Click(buttons, "Pause Screen/Panel/Home")) return;
        Click(buttons, "Pause Screen/Panel/Resume");
        return;
    }
    if (FindButton(buttons, "Game Over Screen/Panel/Replay")) {
        if (triesOnMap_ >= SKIP_AFTER_TRIES && Chance(VIDEO_CHANCE) &&
            ClickVideo(buttons, "Game Over Screen/Panel/Skip Level"))
            return;
        if (Chance(VIDEO_CHANCE) && ClickVideo(buttons, "Game Over Screen/Panel/Revive Video")) {
            ++report_.revives;
            revivedAt_ = rideSeconds_;  // the reel runs while the ride stands still
            return;
        }
        if (Click(buttons, "Game Over Screen/Panel/Revive")) {
            ++report_.revives;
            revivedAt_ = rideSeconds_;
            return;
        }
        Click(buttons, "Game Over Screen/Panel/Replay");
        return;
    }
    if (FindButton(buttons, "Victory Screen/Panel/Next")) {
        if (Chance(VIDEO_CHANCE) && ClickVideo(buttons, "Victory Screen/Panel/X2 Coins")) return;
        if (Chance(SHOP_CHANCE) && Click(buttons, "Victory Screen/Shop")) return;
        const float roll = random_.Value();
        if (roll < 0.04f * options_.whims && Click(buttons, "Victory Screen/Panel/Replay")) return;
        if (roll < 0.08f * options_.whims && Click(buttons, "Victory Screen/Panel/Home")) return;
        if (roll < 0.12f * options_.whims && Click(buttons, "Victory Screen/Panel/Map")) return;
        if (roll < 0.14f * options_.whims && Click(buttons, "Victory Screen/Panel/Watch")) {
            ++report_.replaysWatched;
            return;
        }
        Click(buttons, "Victory Screen/Panel/Next");
        return;
    }
    if (FindButton(buttons, "Map Screen/Play")) {
        const float roll = random_.Value();
        if (roll < 0.08f * options_.whims && Click(buttons, "Map Screen/Back")) return;
        if (roll < 0.25f * options_.whims && highest <= GameplayManager::MAX_MAP) {
            if (const ScreenButton* map = MapButton(buttons, highest)) {
                Press(*map);
                return;
            }
        }
        if (roll < 0.27f * options_.whims && Click(buttons, "Map Screen/Best Run")) {
            ++report_.replaysWatched;
            return;
        }
        Click(buttons, "Map Screen/Play");
        return;
    }
    if (FindButton(buttons, "Home Screen/Content/Play")) {
        if (Chance(HOME_VIDEO_CHANCE) && ClickVideo(buttons, "Home Screen/Content/Coins/Add Coins")) return;
        if (Chance(HOME_VIDEO_CHANCE) && ClickVideo(buttons, "Home Screen/Content/Try Skin")) return;
        // Coins enough for a skin go to the shop; otherwise a look now and then.
        if ((CanBuyCoinSkin() || Chance(SHOP_CHANCE)) && Click(buttons, "Home Screen/Content/Shop")) return;
        const float roll = random_.Value();
        if (roll < 0.08f * options_.whims && Click(buttons, "Content/Skin Next")) return;
        if (roll < 0.12f * options_.whims && Click(buttons, "Content/Skin Back")) return;
        Click(buttons, "Home Screen/Content/Play");
        return;
    }
    // Anything else that asks for an answer: its way out.
    for (const char* way : {"Close", "Continue", "No, Thanks", "Maybe Later", "Back"})
        if (Click(buttons, way)) return;
}

}  // namespace qv

namespace qv {

bool PlayPilot::CanBuyCoinSkin() const {
    GameplayManager* gameplay = GameplayManager::Instance();
    ShopManager* shop = ShopManager::Instance();
    if (!gameplay || !shop || !gameplay->skinData || gameplay->Money() < GameplayManager::RANDOM_SKIN_PRICE)
        return false;
    for (const CoinSkin& s : gameplay->skinData->coinSkin)
        if (!shop->IsOwnSkin(s.skinID)) return true;
    return false;
}

void PlayPilot::Shop(const std::vector<ScreenButton>& buttons) {
    // A coin skin within reach is bought first: on the coin tab, the random purchase.
    if (CanBuyCoinSkin()) {
        if (Click(buttons, "Coin Content/Stage Panel/Random")) {
            ++report_.skinsBought;
            return;
        }
        if (shopLooks_ < SHOP_LOOKS && Click(buttons, "Tabs/Coin Tab")) {
            ++shopLooks_;
            return;
        }
    }
    if (shopLooks_ < SHOP_LOOKS) {
        ++shopLooks_;
        // The day's free coins are taken whenever they show; a video for coins sometimes.
        if (Click(buttons, "Stage Panel/Free Coins")) return;
        if (Chance(VIDEO_CHANCE) && (ClickVideo(buttons, "Coin Content/Stage Panel/Video Coins") ||
                                     ClickVideo(buttons, "Owned Content/Stage Panel/Video Coins")))
            return;
        if (ChooseSkin(buttons)) return;
        if (!rescueLooked_ && RescueSkinLacking() && Chance(RESCUE_TAB_CHANCE) &&
            Click(buttons, "Tabs/Rescue Tab")) {
            rescueLooked_ = true;
            return;
        }
        static const char* TABS[] = {"Tabs/Owned Tab", "Tabs/Premium Tab", "Tabs/Rescue Tab",
                                     "Tabs/Coin Tab"};
        if (Chance(0.7f) && Click(buttons, TABS[random_.Range(0, 4)])) return;
    }
    Click(buttons, "Shop Screen/Back");
}

bool PlayPilot::RescueSkinLacking() const {
    GameplayManager* gameplay = GameplayManager::Instance();
    ShopManager* shop = ShopManager::Instance();
    if (!gameplay || !shop || !gameplay->skinData) return false;
    for (const RescueSkin& s : gameplay->skinData->rescueSkin)
        if (!shop->IsOwnSkin(s.skinID) && !shop->IsTrySkin(s.skinID)) return true;
    return false;
}

bool PlayPilot::ChooseSkin(const std::vector<ScreenButton>& buttons) {
    ShopManager* shop = ShopManager::Instance();
    if (!shop) return false;
    const int current = shop->GetSkinIdCurrent();
    // The skin buttons of the tab in view, with their skins.
    std::vector<std::pair<const ScreenButton*, int>> owned, rescue;
    for (const ScreenButton& b : buttons) {
        const ButtonSkin* skin = b.button ? b.button->object().GetComponent<ButtonSkin>() : nullptr;
        if (!skin || skin->skinId() < 0) continue;
        const int id = skin->skinId();
        if (b.path.find("Owned Content/") != std::string::npos && id != current) owned.emplace_back(&b, id);
        if (b.path.find("Rescue Content/") != std::string::npos && !shop->IsOwnSkin(id) &&
            !shop->IsTrySkin(id))
            rescue.emplace_back(&b, id);
    }
    auto tap = [&](const std::pair<const ScreenButton*, int>& skin) {
        Press(*skin.first);
        return true;
    };
    // MY SKINS, once a visit: a skin owned but not ridden yet is the one to ride next, else now and then
    // another one.
    auto choose = [&](const std::pair<const ScreenButton*, int>& skin) {
        skinPicked_ = true;
        ++report_.skinsChosen;
        skinChosen_ = skin.second;
        return tap(skin);
    };
    if (!skinPicked_) {
        for (const auto& skin : owned)
            if (std::find(skinsRidden_.begin(), skinsRidden_.end(), skin.second) == skinsRidden_.end())
                return choose(skin);
        if (!owned.empty() && Chance(SKIN_SWITCH_CHANCE))
            return choose(owned[random_.Range(0, static_cast<int>(owned.size()))]);
    }
    // The rescue tab offers a skin not reached yet for one map by video, or a skin reached for good.
    if (!trialTried_ && (Click(buttons, "Rescue Content/Stage Panel/Try") ||
                         Click(buttons, "Rescue Content/Stage Panel/Get"))) {
        trialTried_ = true;
        ++report_.rescueVideos;
        ++report_.videoButtons;
        skinChosen_ = -1;
        return true;
    }
    if (!rescue.empty() && Chance(RESCUE_LOOK_CHANCE))
        return tap(rescue[random_.Range(0, static_cast<int>(rescue.size()))]);
    return false;
}

bool PlayPilot::DotShown(const ScreenButton& button) {
    const Object* dot = button.button ? button.button->object().FindChild("Dot") : nullptr;
    return dot && dot->activeInHierarchy();
}

bool PlayPilot::ChooseRewards(const std::vector<ScreenButton>& buttons) {
    // The coin popup: every other one a go at doubling by video, else its "No, Thanks" once it shows.
    if (FindButton(buttons, "Spin Screen/Reward Popup/Panel/X2 Reward")) {
        if (videoTriedOn_ != screenSince_ && wheelPopups_++ % 2 == 0 &&
            ClickVideo(buttons, "Spin Screen/Reward Popup/Panel/X2 Reward"))
            return true;
        if (Click(buttons, "Spin Screen/Reward Popup/Panel/No, Thanks")) Progress();
        return true;
    }
    if (screen_ == "Spin") {
        // A spin that costs nothing but a stored or free spin; a spin by video is left alone.
        SpinPanel* wheel = nullptr;
        if (UIManager* ui = UIManager::Instance())
            if (Object* screen = ui->spinpanel.Get()) wheel = screen->GetComponent<SpinPanel>();
        GameplayManager* gameplay = GameplayManager::Instance();
        const bool costless = wheel && ((gameplay && gameplay->Spin() > 0) || wheel->freeSpin());
        if (costless && Click(buttons, "Spin Screen/Side/Spin")) {
            ++report_.wheelSpins;
            Progress();
            return true;
        }
        return Click(buttons, "Spin Screen/Back");
    }
    if (screen_ == "Gift") {
        for (const ScreenButton& b : buttons)
            if (b.path.rfind("Gift Screen/Boxes/", 0) == 0 && b.name() == "Unlock") {
                Press(b);
                Progress();
                return true;
            }
        // One box opened and one video asked for on each visit (a reel in between is the same visit).
        if (!giftBoxOpened_)
            for (const ScreenButton& b : buttons)
                if (b.path.rfind("Gift Screen/Boxes/Gift ", 0) == 0 && b.label == "TAP TO OPEN") {
                    giftBoxOpened_ = true;
                    ++report_.giftBoxesOpened;
                    Press(b);
                    Progress();
                    return true;
                }
        if (!giftVideoAsked_)
            for (const ScreenButton& b : buttons)
                if (b.path.rfind("Gift Screen/Boxes/", 0) == 0 && b.name() == "Get Skin" &&
                    ClickVideo(buttons, b.path)) {
                    giftVideoAsked_ = true;
                    ++report_.giftVideos;
                    return true;
                }
        return Click(buttons, "Gift Screen/Back");
    }
    // Home and victory advertise the two screens with a dot while something waits there; a player who
    // plays straight on leaves them be.
    if (options_.whims <= 0.0f) return false;
    for (const char* way : {"Home Screen/Content/Spin", "Home Screen/Content/Gift", "Victory Screen/Spin",
                            "Victory Screen/Gift"})
        if (const ScreenButton* b = FindButton(buttons, way); b && DotShown(*b)) {
            giftBoxOpened_ = giftVideoAsked_ = false;
            Press(*b);
            return true;
        }
    return false;
}

}  // namespace qv
