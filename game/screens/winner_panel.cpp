/*
 * Runs the victory screen from its showing to its hiding. OnCreated wires the buttons and
 * animation events once; OnEnabled starts what belongs to one showing (routines, pulses, the money
 * subscription) and OnDisabled ends it, so repeated victories do not stack them up. Coin amounts
 * come in through ShowAddCoin and ShowAddX2Coin and are counted up by a tween, while the balance
 * label is read from the gameplay manager. The buttons hand the real work to the screen manager or
 * publish on RxManager, and those that leave the screen also hide the panel.
 */
#include "game/screens/winner_panel.h"

#include "engine/anim/animator.h"
#include "engine/anim/tween_effects.h"
#include "engine/anim/tweens.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/rewards/coin_button.h"
#include "game/screens/screen_util.h"

namespace qv {

void WinnerPanel::OnCreated() {
    if (Button* b = buttonMap.Get()) b->onClick.AddListener([this] { OnClickMap(); });
    if (Button* b = buttonReplay.Get()) b->onClick.AddListener([this] { OnClickReplay(); });
    if (Button* b = buttonNext.Get()) b->onClick.AddListener([this] { OnClickNextBtn(); });
    // Tap-to-play shares the handler of the next button, so both follow the same rule about the
    // last map.
    if (Button* b = buttonTapToPlay.Get()) b->onClick.AddListener([this] { OnClickNextBtn(); });
    if (Button* b = buttonX2Coin.Get()) b->onClick.AddListener([this] { OnClickx2Coin(); });
    if (Button* b = buttonSpin.Get()) b->onClick.AddListener([this] { OnClickSpinButton(); });
    if (Button* b = buttonGift.Get()) b->onClick.AddListener([this] { OnClickGiftButton(); });
    // The star animation on this screen names the effects by event.
    if (Animator* stars = object().GetComponent<Animator>()) {
        stars->AddEventListener(
            "ActiveEfectInStar1", [this] { ActiveEfectInStar1(); }, this);
        stars->AddEventListener(
            "ActiveEfectInStar2", [this] { ActiveEfectInStar2(); }, this);
        stars->AddEventListener(
            "ActiveEfectInStar3", [this] { ActiveEfectInStar3(); }, this);
    }
}

void WinnerPanel::OnEnabled() {
    // The screen manager pays the coins right after showing this panel, in this same frame.
    StartRoutine(RefreshAtEndOfFrame());
    StartRoutine(RestartEffects());
    screen::TransitionMix(engine(), snapWin, SNAPSHOT_SECONDS);

    GameplayManager* gameplay = GameplayManager::Instance();
    // Without a gameplay manager the map counts as 1. The comparison below is strict: with
    // LEVEL_X2COIN at 5, map 5 has no doubling button and map 6 has one.
    const int map = gameplay ? gameplay->Map() : 1;
    if (GameplayManager::LEVEL_X2COIN < map) {
        screen::SetShown(buttonX2Coin, true);
        StartRoutine(ShowTapToPlayLater());
    } else {
        screen::SetShown(buttonX2Coin, false);
    }
    auto& tweens = Tweens::Of(engine());
    // Played after the doubling button's visibility is settled; OnDisabled cancels by the same
    // objects, so a pulse added here needs its cancel there.
    if (Button* b = buttonX2Coin.Get()) tweens.Play(Pulse(b->object()));
    if (Button* b = buttonNext.Get()) tweens.Play(Pulse(b->object()));

    UIManager* ui = UIManager::Instance();
    screen::SetShown(buttonSpin, ui && ui->HasSpinPanel());
    screen::SetShown(buttonGift, ui && ui->HasGiftPanel());

    if (gameplay && gameplay->CanShowRate()) screen::SetShown(ratePanel, true);
    // Keeps the balance current while the panel is up, for example when coins arrive some time
    // after a button was pressed.
    subscriptions_.Add(RxManager::updateMoney.Subscribe([this] { RefreshTextCoin(); }));
}

void WinnerPanel::OnDisabled() {
    subscriptions_.DisposeAll();
    for (Object* o : {_1sao.Get(), _2sao.Get(), _3sao.Get(), efectWin1.Get(), efectWin2.Get(),
                      efectWin3.Get(), bestTime.Get()})
        screen::SetShown(o, false);
    // Without this, a panel closed within its first two seconds would still have
    // ShowTapToPlayLater waiting to turn the button on.
    StopAllRoutines();
    screen::SetShown(buttonTapToPlay, false);
    // The pulses stop where they are; the next showing grows them from there.
    auto& tweens = Tweens::Of(engine());
    if (Button* b = buttonX2Coin.Get()) tweens.Cancel(b->object());
    if (Button* b = buttonNext.Get()) tweens.Cancel(b->object());
}

Routine WinnerPanel::RefreshAtEndOfFrame() {
    co_await WaitEndOfFrame{};
    RefreshTextCoin();
}

// Switches the three effects off and on again at 1.8, 3.6 and 5.4 seconds after the showing, then
// ends. An effect that was off is on after the first pass, so OnDisabled has to switch them off
// for the next showing.
Routine WinnerPanel::RestartEffects() {
    for (int i = 0; i < EFFECT_RESTARTS; ++i) {
        co_await WaitSeconds{EFFECT_RESTART_SECONDS};
        for (Object* o : {efectWin1.Get(), efectWin2.Get(), efectWin3.Get()}) {
            screen::SetShown(o, false);
            screen::SetShown(o, true);
        }
    }
}

Routine WinnerPanel::ShowTapToPlayLater() {
    co_await WaitSeconds{TAP_TO_PLAY_DELAY};
    screen::SetShown(buttonTapToPlay, true);
}

// --- from the screen manager -----------------------------------------------------------------------------

void WinnerPanel::SetText1Star(int seconds) {
    if (Text* t = _1StarText.Get()) t->text = std::to_string(seconds) + " sec.";
}
void WinnerPanel::SetText2Star(int seconds) {
    if (Text* t = _2StarText.Get()) t->text = std::to_string(seconds) + " sec.";
}
void WinnerPanel::SetText3Star(int seconds) {
    if (Text* t = _3StarText.Get()) t->text = std::to_string(seconds) + " sec.";
}

// For 50 coins the doubled label reads "100" at once, while the won amount counts from "+0"
// towards "+50".
void WinnerPanel::ShowAddCoin(int coins) {
    if (Text* t = textCoinX2.Get()) t->text = std::to_string(coins * 2);
    CountUp(0, coins);
}

// Continues the same label from one amount to another, such as 50 to 100, and leaves the doubled
// label as it is.
void WinnerPanel::ShowAddX2Coin(int start, int target) {
    CountUp(start, target);
}

void WinnerPanel::CountUp(int start, int target) {
    Text* label = coinText.Get();
    if (!label) return;
    Ref<Text> ref = coinText;
    // The qv:: is needed because this member function hides the free CountUp of the same name. The
    // callback writes score_ through `this`, hence the binding to the panel's object; the label is
    // held as a Ref and tested at each step.
    Tweens::Of(engine()).Play(
        qv::CountUp(label->object(), start, target, COUNT_UP_SECONDS, [this, ref](int value) {
            // score() therefore follows the running number, and gives the full amount only once
            // the count has reached its target.
            score_ = value;
            if (ref) ref->text = "+" + std::to_string(value);
        }).BindTo(object()));
}

void WinnerPanel::RefreshTextCoin() {
    GameplayManager* gameplay = GameplayManager::Instance();
    Text* t = textCoin.Get();
    // The label is left alone while CoinButton::Counts holds for it, so this write does not cut
    // across a count shown there.
    if (t && gameplay && !CoinButton::Counts(t)) t->text = std::to_string(gameplay->Money());
}

// --- buttons -------------------------------------------------------------------------------------------

void WinnerPanel::Hide() {
    object().SetActive(false);
}

void WinnerPanel::OnClickMap() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowMapPanel();
    Hide();
}

void WinnerPanel::OnClickReplay() {
    RxManager::clickPlayAgain.Publish(true);
    Hide();
}

void WinnerPanel::OnClickNextBtn() {
    GameplayManager* gameplay = GameplayManager::Instance();
    // The comparison is strict: if MAX_MAP were 60, Map() at 60 would still go on to the next map,
    // and 61 would go home.
    if (gameplay && gameplay->Map() > GameplayManager::MAX_MAP) {
        OnClickHomeBtn();
        return;
    }
    Hide();
    // The next map is requested from inside the callback, so it waits until a loadingScreen
    // subscriber runs it. The callback captures nothing and does not depend on this panel, which
    // is hidden by then.
    RxManager::loadingScreen.Publish([] { RxManager::nextMap.Publish(true); });
}

void WinnerPanel::OnClickx2Coin() {
    // The doubling itself is left to the screen manager, and the panel stays up. The refresh after
    // it shows a balance that changed during the call.
    if (UIManager* ui = UIManager::Instance()) ui->OnClickX2CoinIfWin();
    RefreshTextCoin();
}

// Reached from OnClickNextBtn past the last map, and by name through the action registered in
// Reflect.
void WinnerPanel::OnClickHomeBtn() {
    Hide();
    if (UIManager* ui = UIManager::Instance()) ui->ShowHome();
}

void WinnerPanel::OnClickSpinButton() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowSpinPanel();
}

void WinnerPanel::OnClickGiftButton() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowGiftPanel();
}

// --- star effects --------------------------------------------------------------------------------------

void WinnerPanel::ActiveEfectInStar(Object* effect, const std::string& clip) {
    // Off and on: a star landing again on a later victory plays its burst again.
    screen::SetShown(effect, false);
    screen::SetShown(effect, true);
    // Sound is optional: without a source, an audio system or a clip of that name the burst still
    // shows, silently.
    AudioSource* source = audioSourceWin.Get();
    AudioSystem* audio = AudioSystem::Of(engine());
    if (source && audio)
        if (auto c = audio->library().Find(clip)) source->PlayOneShot(c);
}

void WinnerPanel::ActiveEfectInStar1() {
    ActiveEfectInStar(efectStar1.Get(), audioStarOne);
}
void WinnerPanel::ActiveEfectInStar2() {
    ActiveEfectInStar(efectStar2.Get(), audioStarTwo);
}
void WinnerPanel::ActiveEfectInStar3() {
    ActiveEfectInStar(efectStar3.Get(), audioStarThree);
}

}  // namespace qv
