// The lucky wheel on the real screens: what a spin costs, the free spin on the game's clock, the draw paid
// when the wheel stops (or when the spin is cut short), the doubled coins, and damaged saved state.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/input_codes.h"
#include "engine/log.h"
#include "engine/prefs/pref_record.h"
#include "engine/prefs/preference_store.h"
#include "game/core/clock.h"
#include "game/core/gameplay_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/saved_copy.h"
#include "game/core/test_clock.h"
#include "game/core/ui_manager.h"
#include "game/rewards/data_future.h"
#include "game/rewards/noti_wheel_of_feature.h"
#include "game/rewards/popup_reward.h"
#include "game/rewards/spin_panel.h"
#include "game/rewards/wheel_odds.h"
#include "game/rewards/wheel_of_future.h"
#include "game/screens/screens_fixture.h"
#include "game/skins/shop_manager.h"
#include "scenarios/home_game.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
// Spins the wheel through the real screens and checks what was spent, what was won and what was
// saved. Most tests share a fixture that holds the game's clock, gives one slot all the weight,
// taps the spin button and runs frames until the wheel stops. The drawn reward is saved as pending
// when the spin starts and cleared when it is paid, which is how leaving the screen or quitting
// still pays it, and only once. The restart test does without the fixture and starts whole games
// on profile folders of its own.
constexpr const char* NO_VIDEO = "Video Ads are unvailable at the moment";

// Starts the screens on a saved profile and reaches the wheel's parts through the spin panel. The
// accessors return the live objects, so a test that writes to a slot or to the turn time changes
// what the next spin uses.
class LuckyWheelTest : public ScreensFixture {
  protected:
    // A picture for a person to look at, when asked for: drawing every frame after it costs the test seconds.
    void Look(const std::string& name) {
        if (std::getenv("QV_SCREENSHOT_DIR")) Screenshot(name);
    }
    void SetUp() override {
        prefs->SetInt(PrefKeys::MAP, 30);
        now = StoredMoment::ToUtc(LocalAt(2026, 3, 5, 9, 0, 0));
        // The source reads the member at each call, so a test moves the game's time by changing
        // it. Running frames does not move this clock.
        Clock::SetSource([this] { return now; });
        StartScreens();
        // A shorter turn than the screen's, for the test's time; every rule is the same.
        Wheel().timeRotate = 1.5f;
        // The callback holds this fixture, so TearDown disposes the subscription before the
        // fixture goes away.
        noticeSub = RxManager::ActionNotice.Subscribe([this](const std::string& n) { notices.push_back(n); });
    }
    void TearDown() override { noticeSub.Dispose(); }

    SpinPanel& Panel() { return *screens->spinpanel->GetComponent<SpinPanel>(); }
    DataFuture& Data() { return *Panel().dataFuture; }
    WheelOfFuture& Wheel() { return *Data().wheelOfFuture; }
    PopupReward& Popup() { return *Data().popupReward; }
    std::vector<RewardData>& Slots() { return Data().listRewardDaily.listRewardData; }
    std::string Label() { return Panel().textTime->text; }
    void Open() {
        screens->ShowSpinPanel();
        // A few frames let the panel settle before a test reads its label and buttons.
        Run(0.05f);
    }
    // Only slot `slot` can be drawn.
    void Rig(int slot) {
        // The chosen slot holds the whole weight of 50 and the rest hold 0, so the draw has one
        // possible outcome.
        for (size_t i = 0; i < Slots().size(); ++i)
            Slots()[i].rate = static_cast<int>(i) == slot ? 50.0f : 0.0f;
    }
    // Gives the first coin slot, or -1 when the table has none.
    int CoinSlot() {
        for (size_t i = 0; i < Slots().size(); ++i)
            if (Slots()[i].rewardType == RewardType::Coin) return static_cast<int>(i);
        return -1;
    }
    // A full turn and a little more, 1.7 s with the shortened turn, so it is long enough from any
    // point of a spin.
    void UntilStopped() { Run(Wheel().timeRotate + 0.2f); }
    // Reading the dot leaves the wheel for the home screen, so a test must call Open again before
    // it looks at the panel. A missing component counts as no dot.
    bool HomeDot() {
        screens->ShowHome();
        Run(0.05f);
        auto* dot = screens->homePanel->buttonSpin->object().GetComponent<NotiWheelOfFeature>();
        return dot && Shown(dot->imageNoti);
    }
    // Reads the table back from the preferences and not from memory, so a change that was never
    // saved shows up.
    ReWardSpinDaily SavedTable() {
        ReWardSpinDaily t;
        EXPECT_EQ(ReadRecord(*prefs, DataFuture::KEYDATA, t), RecordRead::Read);
        return t;
    }

    Clock::Instant now;
    std::vector<std::string> notices;
    Disposable noticeSub;
};

TEST_F(LuckyWheelTest, AStoredSpinTurnsTheWheelToTheDrawnSlotAndPaysWhenItStops) {
    gameplay->SetSpin(3);
    Open();
    ASSERT_TRUE(Shown(screens->spinpanel));
    EXPECT_EQ(Label(), "3 spin");
    EXPECT_FALSE(Shown(Panel().adsImage));
    ASSERT_EQ(Data().listDataChild().size(), Slots().size());
    Look("wheel-still");
    const int slot = CoinSlot();
    ASSERT_GE(slot, 0);
    Rig(slot);
    const int coins = gameplay->Money();
    const int prize = Slots()[slot].number;

    Tap(Panel().SpinBtton.Get());
    // The stored spin is spent at the tap, 3 to 2, while the coins wait for the wheel to stop.
    EXPECT_EQ(gameplay->Spin(), 2);
    EXPECT_EQ(Label(), "2 spin");
    EXPECT_FALSE(Panel().SpinBtton->interactable);
    EXPECT_TRUE(Shown(Panel().panel)) << "input is blocked while the wheel turns";
    Run(0.6f);
    EXPECT_TRUE(Wheel().turning());
    Look("wheel-mid-turn");
    EXPECT_EQ(gameplay->Money(), coins) << "paid when the wheel stops";
    UntilStopped();
    EXPECT_FALSE(Wheel().turning());
    // The wheel rests at the slot's index times one slice, wrapped to a full circle: with slices
    // of 45°, slot 3 would rest at 135°.
    EXPECT_NEAR(Wheel().angle(), std::fmod(Wheel().angleOfOneGift() * slot, 360.0f), 0.01f);
    EXPECT_EQ(gameplay->Money(), coins + prize) << "the coins are paid as the wheel stops";
    EXPECT_TRUE(Panel().SpinBtton->interactable);
    EXPECT_FALSE(Shown(Panel().panel));
    EXPECT_FALSE(prefs->HasKey(PrefKeys::SPIN_RAWARD_PENDING));
    // One win takes 1 off the weight of 50 set above.
    EXPECT_EQ(SavedTable().listRewardData[slot].rate, 49.0f) << "a win makes its slot rarer, saved";

    // The popup: "+N", "No, Thanks" after two seconds, the video adds the second share once.
    ASSERT_TRUE(Shown(Popup().object().ref()));
    EXPECT_EQ(Popup().textNumber->text, "+" + std::to_string(prize));
    // The wheel stopped 1.5 s into a run of 2.3 s, so about 0.8 s of the two-second delay has
    // passed.
    EXPECT_FALSE(Shown(Popup().buttonNoThanks));
    Run(PopupReward::NO_THANKS_DELAY + 0.1f);
    EXPECT_TRUE(Shown(Popup().buttonNoThanks));
    EXPECT_EQ(Popup().textNoThank->text, "No, Thanks");
    Look("wheel-reward-popup");
    Tap(Popup().ButtonX2Reward.Get());
    EXPECT_EQ(notices, std::vector<std::string>{NO_VIDEO});
    EXPECT_TRUE(Shown(Popup().object().ref())) << "without a video the popup stays";
    video->ready = true;
    Tap(Popup().ButtonX2Reward.Get());
    video->Watch();
    Run(0.05f);
    // One share came when the wheel stopped and the second from the video, so the first must not
    // be paid again here.
    EXPECT_EQ(gameplay->Money(), coins + 2 * prize);
    EXPECT_FALSE(Shown(Popup().object().ref()));

    // "No, Thanks" keeps the coins already paid and adds nothing.
    Tap(Panel().SpinBtton.Get());
    // The rigged weights still stand, 49 against 0, so this spin draws the same coin slot and
    // brings the third share.
    UntilStopped();
    Run(PopupReward::NO_THANKS_DELAY + 0.1f);
    Tap(Popup().buttonNoThanks.Get());
    EXPECT_EQ(gameplay->Money(), coins + 3 * prize);
    EXPECT_FALSE(Shown(Popup().object().ref()));
}

TEST_F(LuckyWheelTest, TheFreeSpinFollowsTheClockThenASpinCostsAVideo) {
    // The wait is a static value, so it is set here before anything reads it, and the labels below
    // are worked out from 12 hours.
    GameplayManager::TIME_FREE_SPIN = 12;
    EXPECT_TRUE(HomeDot()) << "a fresh profile has its free spin";
    Open();
    EXPECT_EQ(Label(), "Free");
    EXPECT_FALSE(Shown(Panel().adsImage));
    Tap(Panel().SpinBtton.Get());
    EXPECT_TRUE(Wheel().turning());
    // Hours, minutes and seconds are shown without leading zeros.
    EXPECT_EQ(Label(), "12:0:0");
    EXPECT_TRUE(Shown(Panel().adsImage));
    now += 1s;
    // The clock has already moved by one second; these frames give the label time to refresh
    // itself with the screen left open.
    Run(1.1f);
    EXPECT_EQ(Label(), "11:59:59") << "the countdown runs while the screen shows";
    UntilStopped();
    EXPECT_FALSE(HomeDot());

    // Across midnight and hours: due exactly 12 hours after the spin, on the panel and the dot alike.
    now += 11h + 59min + 58s;
    Open();
    // With the one second from before, 11:59:59 of the 12 hours have gone, which leaves one
    // second.
    EXPECT_EQ(Label(), "0:0:1");
    now += 1s;
    Open();
    EXPECT_EQ(Label(), "Free");
    EXPECT_TRUE(HomeDot());
    // The dot reads the same tunable as the panel.
    GameplayManager::TIME_FREE_SPIN = 30;
    EXPECT_FALSE(HomeDot());
    Open();
    // Exactly 12 hours have gone since the spin, so a wait of 30 leaves 18.
    EXPECT_EQ(Label(), "18:0:0") << "a wait of a day or more shows its total hours";

    // The clock set back two days: the wait is capped at one whole wait from now, not two days more.
    GameplayManager::TIME_FREE_SPIN = 12;
    now -= 48h;
    Open();
    // The clock now stands 36 hours before the spin, so without the cap the label would show 48
    // hours.
    EXPECT_EQ(Label(), "12:0:0");
    EXPECT_TRUE(prefs->HasKey(SavedCopy::AsideKey(PrefKeys::LASTTIMESPINFREE)));

    // No stored spin and the free one used: a video, with nothing spent when there is none.
    Tap(Panel().SpinBtton.Get());
    EXPECT_FALSE(Wheel().turning());
    EXPECT_EQ(notices, std::vector<std::string>{NO_VIDEO});
    // The failed request is also reported once, under the name of the place that asked for the
    // video.
    ASSERT_EQ(Events("Ads_Reward_Fail").size(), 1u);
    EXPECT_NE(Events("Ads_Reward_Fail")[0].find("SpinWheel"), std::string::npos);
    video->ready = true;
    Tap(Panel().SpinBtton.Get());
    EXPECT_FALSE(Wheel().turning()) << "the wheel waits for the video";
    video->Watch();
    Run(0.05f);
    EXPECT_TRUE(Wheel().turning());
    // The video pays for this spin alone and leaves no stored spin behind.
    EXPECT_EQ(gameplay->Spin(), 0);
}

TEST_F(LuckyWheelTest, LeavingDuringASpinStillPaysTheDrawnReward) {
    gameplay->SetSpin(1);
    Open();
    const int slot = CoinSlot();
    Rig(slot);
    const int coins = gameplay->Money();
    Tap(Panel().SpinBtton.Get());
    // Half a second into a turn of 1.5 s, so the wheel is still moving when the screen is left.
    Run(0.5f);
    ASSERT_TRUE(prefs->HasKey(PrefKeys::SPIN_RAWARD_PENDING)) << "saved as the spin starts";
    screens->ShowHome();
    Run(0.05f);
    EXPECT_EQ(gameplay->Money(), coins + Slots()[slot].number);
    EXPECT_FALSE(prefs->HasKey(PrefKeys::SPIN_RAWARD_PENDING));
    Open();
    EXPECT_TRUE(Panel().SpinBtton->interactable);
    EXPECT_FALSE(Shown(Panel().panel));
    EXPECT_FALSE(Shown(Popup().object().ref()));
    // Runs past the moment the abandoned turn would have ended, to catch a second payment by a
    // wheel that kept going.
    Run(Wheel().timeRotate + 1.0f);
    EXPECT_EQ(gameplay->Money(), coins + Slots()[slot].number) << "paid once";
}

TEST_F(LuckyWheelTest, AWonSkinIsGivenOnceAndAnOwnedSkinIsNotDrawn) {
    gameplay->SetSpin(2);
    Open();
    int slot = -1;
    // There is no break, so the last coin-skin slot is the one used.
    for (size_t i = 0; i < Slots().size(); ++i)
        if (Slots()[i].rewardType == RewardType::Skin && Slots()[i].skinType == SkinType::CoinSkin)
            slot = int(i);
    ASSERT_GE(slot, 0);
    Rig(slot);
    // For a skin slot the number is the skin's id, where for a coin slot it is the amount.
    const int skin = Slots()[slot].number;
    ShopManager* shop = ShopManager::Instance();
    ASSERT_FALSE(shop->IsOwnSkin(skin));
    Tap(Panel().SpinBtton.Get());
    UntilStopped();
    EXPECT_TRUE(shop->IsOwnSkin(skin));
    EXPECT_EQ(shop->GetSkinIdCurrent(), skin);
    EXPECT_TRUE(Shown(screens->newSkinPanel));
    EXPECT_FALSE(Shown(Popup().object().ref())) << "the coin popup is for coins";
    // The won slot gets its new skin only after a delay, so the table is read once that has
    // passed.
    Run(DataFuture::REFRESH_DELAY + 0.1f);
    EXPECT_NE(Slots()[slot].number, skin) << "the slot offers a skin the player lacks";
    EXPECT_FALSE(shop->IsOwnSkin(Slots()[slot].number));
}

TEST_F(LuckyWheelTest, DamagedSavedStateIsKeptAsideAndTheWheelGoesOn) {
    Open();
    const ReWardSpinDaily good = Data().listRewardDaily;
    const std::string goodText = RecordToText(good);
    const size_t n = good.listRewardData.size();
    std::string shortTable = goodText;
    {
        ReWardSpinDaily three = good;
        // Every remaining row is sound, so only the number of slots can give this table away.
        three.listRewardData.resize(3);
        shortTable = RecordToText(three);
    }
    ReWardSpinDaily swapped = good;
    // The count stays right and only the order of kinds is wrong. This needs slots 0 and 1 to
    // differ in kind, or the swapped table would equal the good one.
    std::swap(swapped.listRewardData[0].rewardType, swapped.listRewardData[1].rewardType);
    ReWardSpinDaily negative = good;
    negative.listRewardData[0].rate = -5.0f;
    ReWardSpinDaily allZero = good;
    // All-zero weights are readable and none is negative, so this table is repaired without being
    // kept aside; yet no slot could be drawn from it as it stands.
    for (RewardData& s : allZero.listRewardData) s.rate = 0.0f;

    struct Case {
        const char* what;
        std::string text;
        bool keptAside;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{listRewardData: [", true},
        {"no table", "{}", true},
        {"a table for another wheel", shortTable, true},
        {"slots of other kinds", RecordToText(swapped), true},
        {"text in a number",
         R"({"listRewardData": [{"rewardType": 0, "skinType": 0, "number": "many", "rate": 1}]})", true},
        {"a negative weight", RecordToText(negative), true},
        {"no weight left", RecordToText(allZero), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the copy left by the case before, which would otherwise pass for this one's.
        prefs->DeleteKey(SavedCopy::AsideKey(DataFuture::KEYDATA));
        prefs->SetString(DataFuture::KEYDATA, c.text);
        lines.clear();
        Data().CreateReWard();
        const auto& slots = Data().listRewardDaily.listRewardData;
        ASSERT_EQ(slots.size(), n);
        // Whatever was saved, the slots must come back in the wheel's own order of kinds.
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(slots[i].rewardType, good.listRewardData[i].rewardType);
            EXPECT_GE(slots[i].rate, 0.0f);
        }
        EXPECT_GT(WheelOdds::Total(slots), 0.0f) << "the wheel can always be spun";
        EXPECT_EQ(prefs->HasKey(SavedCopy::AsideKey(DataFuture::KEYDATA)), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(prefs->GetString(SavedCopy::AsideKey(DataFuture::KEYDATA)), c.text);
            EXPECT_EQ(
                std::count_if(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.find("SpinRaward") != std::string::npos; }),
                1)
                << "logged once, with the key";
        }
        EXPECT_EQ(SavedTable().listRewardData.size(), n) << "a sound table is saved in its place";
    }
    EXPECT_EQ(Data().listRewardDaily.listRewardData[1].rate, good.listRewardData[1].rate)
        << "a bad weight costs the other slots nothing";

    // A free-spin moment that does not read counts as a free spin ready, for the panel and the dot.
    for (const char* moment : {"soon", "123", "-1x", ""}) {
        SCOPED_TRACE(moment);
        // With a stored spin the label would give the number of spins and hide the state of the
        // free one.
        gameplay->SetSpin(0);
        prefs->SetString(PrefKeys::LASTTIMESPINFREE, moment);
        EXPECT_TRUE(HomeDot());
        Open();
        EXPECT_EQ(Label(), "Free");
        EXPECT_EQ(prefs->GetString(SavedCopy::AsideKey(PrefKeys::LASTTIMESPINFREE)), moment);
    }
    // A spin saved as started but not paid, whose record is damaged, is kept aside and forgotten.
    prefs->SetString(PrefKeys::SPIN_RAWARD_PENDING, "{\"rewardType\": 9}");
    // Nothing is paid for a record that does not read, and removing it keeps the next start from
    // trying it again.
    EXPECT_FALSE(DataFuture::PayPending(*engine).has_value());
    EXPECT_FALSE(prefs->HasKey(PrefKeys::SPIN_RAWARD_PENDING));
    EXPECT_TRUE(prefs->HasKey(SavedCopy::AsideKey(PrefKeys::SPIN_RAWARD_PENDING)));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The game killed in the middle of a spin (its profile as the store last saved it), then started again.
TEST(LuckyWheelRestart, ASpinCutShortByAQuitPaysAtTheNextStart) {
    namespace fs = std::filesystem;
    Log::SetStderr(false);
    const fs::path base = fs::temp_directory_path() / ("quorvane-wheel-quit-" + std::to_string(::getpid()));
    // The first folder belongs to the game being played, the second to a copy of it taken in
    // mid-spin.
    const fs::path running = base / "running", killed = base / "killed";
    fs::remove_all(base);
    fs::create_directories(running);
    Clock::StandAt(LocalAt(2026, 3, 5, 9, 0, 0));
    {
        // The inner scope closes this store before the game opens its own on the same folder.
        PreferenceStore prefs(running.string());
        prefs.SetInt(PrefKeys::MAP, 30);
        prefs.SetInt(PrefKeys::DAILY_BONUS, Clock::Today());  // no bonus popup over home
        // The one stored spin is what the Enter key spends below, so the count must then read 0.
        prefs.SetInt(PrefKeys::SPIN, 1);
        prefs.Save();
    }
    RewardData pending;
    int coins = 0;
    {
        HomeGame game({.profileDir = running.string()});
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        game.screens().ShowSpinPanel();
        game.Frames(5);
        game.Tap(Key::Enter);  // the spin button has the focus
        game.Seconds(0.5);
        PreferenceStore& prefs = *game.engine().GetSystem<PreferenceStore>();
        // Reads the draw from the store, since this test leaves the weights alone and cannot know
        // the prize beforehand.
        ASSERT_EQ(ReadRecord(prefs, PrefKeys::SPIN_RAWARD_PENDING, pending), RecordRead::Read)
            << "the spin is under way";
        EXPECT_EQ(game.gameplay().Spin(), 0);
        // Taken while the reward is still pending, so the coins here do not include it.
        coins = game.gameplay().Money();
        // The copy is made while the game is still running, so nothing that happens as it closes
        // can reach the copied profile.
        fs::copy(running, killed, fs::copy_options::recursive);
    }
    {
        HomeGame game({.profileDir = killed.string()});
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        PreferenceStore& prefs = *game.engine().GetSystem<PreferenceStore>();
        EXPECT_FALSE(prefs.HasKey(PrefKeys::SPIN_RAWARD_PENDING));
        // The draw may be coins or a skin, so the check follows the kind that was saved: coins
        // raise the balance by the number, a skin leaves it as it was.
        if (pending.rewardType == RewardType::Coin) {
            EXPECT_EQ(game.gameplay().Money(), coins + pending.number);
        } else {
            EXPECT_TRUE(ShopManager::Instance()->IsOwnSkin(pending.number));
            EXPECT_EQ(game.gameplay().Money(), coins);
        }
    }
    {
        // A second start on the same profile shows that the payment and the cleared record were
        // both saved; if the record had stayed, the coins would rise again.
        HomeGame game({.profileDir = killed.string()});
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        EXPECT_EQ(game.gameplay().Money(),
                  coins + (pending.rewardType == RewardType::Coin ? pending.number : 0))
            << "paid once";
    }
    // The clock and the log setting are shared by the whole process, so both are put back for the
    // tests that follow.
    Clock::SetSource({});
    fs::remove_all(base);
    Log::SetStderr(true);
}

}  // namespace
}  // namespace qv
