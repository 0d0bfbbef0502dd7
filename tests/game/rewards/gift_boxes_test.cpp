// The gift boxes on the real screens: drawn once and saved, opened by their animation, filled by videos,
// unlocked once at their price; the dot on its countdown; damaged saved boxes.
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs/pref_record.h"
#include "game/core/clock.h"
#include "game/core/gameplay_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/saved_copy.h"
#include "game/core/test_clock.h"
#include "game/core/ui_manager.h"
#include "game/rewards/gift.h"
#include "game/rewards/list_gift.h"
#include "game/rewards/noti_gift.h"
#include "game/screens/screens_fixture.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {
namespace {

using namespace std::chrono_literals;

class GiftBoxesTest : public ScreensFixture {
  protected:
    // A picture for a person to look at, when asked for: drawing every frame after it costs the test seconds.
    void Look(const std::string& name) {
        if (std::getenv("QV_SCREENSHOT_DIR")) Screenshot(name);
    }
    void SetUp() override {
        prefs->SetInt(PrefKeys::MAP, 30);
        now = StoredMoment::ToUtc(LocalAt(2026, 3, 5, 23, 0, 0));
        Clock::SetSource([this] { return now; });
        StartScreens();
    }
    ListGift& List() { return *screens->giftPanel->GetComponentInChildren<ListGift>(true); }
    ListGiftDataLocal& Table() { return List().listGiftData; }
    Gift& Box(int i) { return *List().listGif()[i]; }
    void Open() {
        screens->ShowHome();
        Run(0.05f);
        screens->ShowGiftPanel();
        Run(0.05f);
    }
    // Taps the box and lets its opening animation run to its end.
    void OpenBox(int i) {
        Tap(Box(i).button.Get());
        Run(1.0f);
    }
    ListGiftDataLocal Saved() {
        ListGiftDataLocal t;
        EXPECT_EQ(ReadRecord(*prefs, ListGift::KEYGIFTDATA, t), RecordRead::Read);
        return t;
    }
    std::vector<int> CoinSkins() {
        std::vector<int> ids;
        for (const CoinSkin& s : gameplay->skinData->coinSkin) ids.push_back(s.skinID);
        return ids;
    }
    bool HomeDot() {
        screens->ShowHome();
        Run(0.05f);
        auto* dot = screens->homePanel->buttonGift->object().GetComponent<NotiGift>();
        return dot && Shown(dot->imageNotiGift);
    }

    Clock::Instant now;
};

TEST_F(GiftBoxesTest, BoxesAreDrawnOnceThenFillWithVideosAndUnlockOnceAtTheirPrice) {
    const std::vector<int> coinSkins = CoinSkins();
    ShopManager* shop = ShopManager::Instance();
    shop->UnlockSkin(coinSkins[0], false);  // owned already: never in a box while others are left
    Open();
    const size_t boxes = List().listGif().size();
    ASSERT_GE(boxes, 2u);
    ASSERT_EQ(Table().listGiftDataLocal.size(), boxes);
    std::set<int> skins;
    for (const GiftData& box : Table().listGiftDataLocal) {
        EXPECT_FALSE(box.isView);
        EXPECT_FALSE(box.isUnlock);
        EXPECT_EQ(box.numberVideoUnlock, GameplayManager::NUMBER_VIDEO_COIN);
        EXPECT_NE(box.idSkin, coinSkins[0]);
        EXPECT_FALSE(shop->IsOwnSkin(box.idSkin));
        skins.insert(box.idSkin);
    }
    EXPECT_EQ(skins.size(), boxes) << "no two boxes hold the same skin";
    EXPECT_EQ(Table().countVideo, GameplayManager::START_VIDEO_GIFT);
    EXPECT_TRUE(Shown(Box(0).unlockState));
    Look("gift-boxes-closed");
    const std::string drawn = prefs->GetString(ListGift::KEYGIFTDATA);
    Open();
    EXPECT_EQ(prefs->GetString(ListGift::KEYGIFTDATA), drawn) << "drawn once, then the saved boxes";

    // Opening runs the box's animation, whose end marks it opened; opening it again changes nothing.
    OpenBox(0);
    EXPECT_TRUE(Saved().listGiftDataLocal[0].isView);
    EXPECT_FALSE(Shown(Box(0).unlockState));
    EXPECT_EQ(Box(0).text->text, "0/6");
    EXPECT_TRUE(Shown(Box(0).buttonGetSkin));
    OpenBox(0);
    EXPECT_EQ(Saved().listGiftDataLocal[0].isView, true);
    OpenBox(1);

    // Videos bank one each, shared by every box.
    Table().countVideo = 5;
    List().SetViewGift();
    EXPECT_EQ(Box(0).text->text, "5/6");
    EXPECT_NEAR(Box(0).barGreen->fillAmount, 5.0f / 6.0f, 1e-5f);
    Tap(Box(0).buttonGetSkin.Get());
    EXPECT_EQ(Table().countVideo, 5) << "no video, no count";
    video->ready = true;
    Tap(Box(1).buttonGetSkin.Get());
    video->Watch();
    Run(0.05f);
    EXPECT_EQ(Saved().countVideo, 6);
    for (int i : {0, 1}) {
        EXPECT_TRUE(Shown(Box(i).buttonUnlock));
        EXPECT_FALSE(Shown(Box(i).buttonGetSkin));
    }
    Look("gift-boxes-open");

    // Unlocking spends the price once: a second tap neither gives nor spends again.
    Table().countVideo = 14;  // enough for two
    List().SetViewGift();
    const int skin = Table().listGiftDataLocal[1].idSkin;
    Tap(Box(1).buttonUnlock.Get());
    List().OnClickUnlockSkin(1);
    EXPECT_EQ(Saved().countVideo, 8);
    EXPECT_TRUE(Saved().listGiftDataLocal[1].isUnlock);
    EXPECT_TRUE(shop->IsOwnSkin(skin));
    EXPECT_EQ(shop->GetSkinIdCurrent(), skin);
    EXPECT_TRUE(Shown(screens->newSkinPanel));
    EXPECT_TRUE(Shown(Box(1).buttonUnlocked));
    EXPECT_FALSE(Box(1).button->interactable);
    Table().countVideo = 5;
    List().OnClickUnlockSkin(0);
    EXPECT_EQ(Saved().countVideo, 8) << "the count must cover the price";
    EXPECT_FALSE(Saved().listGiftDataLocal[0].isUnlock);

    // A box whose skin the player came to own elsewhere costs no videos.
    shop->UnlockSkin(Table().listGiftDataLocal[0].idSkin, false);
    Open();
    EXPECT_TRUE(Saved().listGiftDataLocal[0].isUnlock);
    EXPECT_EQ(Saved().countVideo, 8);

    // The count stops at 255.
    Table().countVideo = 255;
    Tap(Box(Table().listGiftDataLocal.size() > 2 ? 2 : 1).button.Get());
    List().OnClickGetSkin();
    video->Watch();
    EXPECT_EQ(Table().countVideo, 255);
}

TEST_F(GiftBoxesTest, MoreBoxesThanCoinSkinsHideTheEmptyOnesAndOwnedSkinsShowUnlocked) {
    const std::vector<int> coinSkins = CoinSkins();
    ShopManager* shop = ShopManager::Instance();
    for (size_t i = 1; i < coinSkins.size(); ++i) shop->UnlockSkin(coinSkins[i], false);
    // As many coin skins as there are boxes, less one: that box has nothing to hold.
    auto catalogue = std::make_shared<SkinData>(*gameplay->skinData);
    catalogue->coinSkin.resize(3);
    gameplay->skinData = catalogue;
    Open();
    const auto& boxes = Table().listGiftDataLocal;
    ASSERT_EQ(boxes.size(), 4u) << "the screen as authored";
    EXPECT_EQ(boxes[0].idSkin, coinSkins[0]) << "the one skin not owned goes first";
    EXPECT_FALSE(boxes[0].isUnlock);
    for (int i : {1, 2}) EXPECT_TRUE(boxes[i].isUnlock) << "an owned skin shows unlocked";
    EXPECT_EQ(boxes[3].idSkin, ListGift::NO_SKIN);
    EXPECT_FALSE(Shown(&Box(3).object()));
    OpenBox(1);
    EXPECT_TRUE(Shown(Box(1).buttonUnlocked));
}

TEST_F(GiftBoxesTest, TheDotShowsUntilTheBoxesAreSeenAndAgainAfterItsCountdown) {
    EXPECT_TRUE(HomeDot()) << "a fresh profile";
    const int hours = screens->homePanel->buttonGift->object().GetComponent<NotiGift>()->timeCountDown;
    Open();
    EXPECT_FALSE(HomeDot());
    now += std::chrono::hours(hours) - 1s;  // past midnight and into the next day
    EXPECT_FALSE(HomeDot());
    now += 2s;
    EXPECT_TRUE(HomeDot());
    Open();
    now -= 72h;  // the clock set back: one whole countdown from now, not three days more
    EXPECT_FALSE(HomeDot());
    now += std::chrono::hours(hours) + 1s;
    EXPECT_TRUE(HomeDot());
}

TEST_F(GiftBoxesTest, DamagedSavedBoxesAreKeptAsideWithoutLosingBankedVideos) {
    Open();
    const ListGiftDataLocal good = Table();
    auto with = [&](auto change) {
        ListGiftDataLocal t = good;
        change(t);
        return RecordToText(t);
    };
    std::string over255 = with([](ListGiftDataLocal& t) { t.countVideo = 7; });
    over255.replace(over255.find("\"countVideo\":7"), 14, "\"countVideo\":300");
    struct Case {
        const char* what;
        std::string text;
        int count;  // banked videos after
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"listGiftDataLocal\": [", 0},
        {"a count over 255", over255, 255},
        {"text in a number", R"({"listGiftDataLocal": [{"idSkin": "eight"}], "countVideo": 4})", 4},
        {"fewer boxes", with([](ListGiftDataLocal& t) { t.listGiftDataLocal.resize(1), t.countVideo = 9; }),
         9},
        {"a skin twice", with([](ListGiftDataLocal& t) {
             t.listGiftDataLocal[1].idSkin = t.listGiftDataLocal[0].idSkin, t.countVideo = 3;
         }),
         3},
        {"a box that costs nothing",
         with([](ListGiftDataLocal& t) { t.listGiftDataLocal[0].numberVideoUnlock = 0; }), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs->SetString(ListGift::KEYGIFTDATA, c.text);
        lines.clear();
        Open();
        EXPECT_EQ(prefs->GetString(SavedCopy::AsideKey(ListGift::KEYGIFTDATA)), c.text);
        EXPECT_EQ(Saved().countVideo, c.count);
        ASSERT_EQ(Saved().listGiftDataLocal.size(), List().listGif().size());
        for (const GiftData& box : Saved().listGiftDataLocal) EXPECT_GE(box.numberVideoUnlock, 1);
        int logged = 0;
        for (const std::string& l : lines) logged += l.find("GIFTDATA") != std::string::npos;
        EXPECT_EQ(logged, 1) << "logged once, with the key";
    }

    // A price the remote configuration cannot mean is not used.
    for (int price : {0, -4, 256}) {
        GameplayManager::NUMBER_VIDEO_COIN = price;
        EXPECT_EQ(ListGift::VideoPrice(), 6) << price;
    }
    GameplayManager::NUMBER_VIDEO_COIN = 255;
    EXPECT_EQ(ListGift::VideoPrice(), 255);
}

}  // namespace
}  // namespace qv
