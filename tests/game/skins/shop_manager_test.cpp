/*
 * Drives ShopManager inside a started ride and reads the results back from its own queries, the
 * saved prefs and the ids published on selectSkinId. Two facts per skin are at play, whether it is
 * owned and whether it is on trial, and the tests mix calls that change one with calls that read
 * the other. Skins come from the catalogue that gameplay holds, which one test swaps for a small
 * hand-made one. The last test needs no ride: it hands broken text straight to SkinData::Parse and
 * inspects the error it fills in.
 */
#include "game/skins/shop_manager.h"

#include "game/core/pref_keys.h"
#include "game/core/rx_manager.h"
#include "game/ride_fixture.h"
#include "game/skins/skin_data.h"

namespace qv {
namespace {

class ShopTest : public RideFixture {
  protected:
    void SetUp() override {
        StartGame();
        shop = ShopManager::Instance();
        // Subscribed once the ride has started, so a test can compare the whole list with the ids
        // its own calls publish.
        selections = RxManager::selectSkinId.Subscribe([this](int id) { selected.push_back(id); });
    }
    // The handler writes to a member through `this`, so it must be gone before the fixture is.
    void TearDown() override { selections.Dispose(); }

    ShopManager* shop = nullptr;
    std::vector<int> selected;
    Disposable selections;
};

TEST_F(ShopTest, TheGameCatalogueReadsLikeTheShop) {
    const SkinData& data = *gameplay->skinData;
    EXPECT_EQ(data.premiumSkin.size(), 3u);
    EXPECT_EQ(data.rescueSkin.size(), 4u);
    EXPECT_EQ(data.coinSkin.size(), 6u);
    // Starting from 0 with a strict comparison makes map 1 the lowest allowed and refuses two
    // skins on one map: 10 then 25 passes, 10 then 10 fails.
    int last = 0;
    for (const auto& s : data.rescueSkin) {
        EXPECT_GT(s.levelUnlock, last) << "rescue skins unlock on rising maps";
        EXPECT_LE(s.levelUnlock, GameplayManager::MAX_MAP);
        last = s.levelUnlock;
    }
}

TEST_F(ShopTest, AFreshProfileOwnsTheDefaultAndPremiumSkinsOnly) {
    const SkinData& data = *gameplay->skinData;
    EXPECT_EQ(shop->GetSkinIdCurrent(), 0);
    EXPECT_TRUE(shop->IsOwnSkin(0));
    for (const auto& s : data.premiumSkin) EXPECT_TRUE(shop->IsOwnSkin(s.skinID)) << s.skinID;
    for (const auto& s : data.rescueSkin) EXPECT_FALSE(shop->IsOwnSkin(s.skinID)) << s.skinID;
    for (const auto& s : data.coinSkin) EXPECT_FALSE(shop->IsOwnSkin(s.skinID)) << s.skinID;
}

TEST_F(ShopTest, ATrialLastsUntilTheNextFinishedMapAndRidesTheTriedBike) {
    const int rescue = gameplay->skinData->rescueSkin[1].skinID;  // 5: the fixture has its bike
    shop->OnClickTrySkin(rescue);
    EXPECT_TRUE(shop->IsTrySkin(rescue));
    EXPECT_EQ(shop->GetSkinIdCurrent(), rescue);
    // The odd default shows that the key is absent; with a default of 0 an unwritten key would
    // look the same as a saved default skin.
    EXPECT_EQ(prefs->GetInt(PrefKeys::CURENTSKIN, -7), -7) << "a trial does not touch the chosen skin";
    EXPECT_EQ(selected, (std::vector<int>{rescue}));

    // A crash and a replay keep the trial; the bike of the tried skin is ridden.
    RxManager::respawnPlayer.Publish(true);
    engine->RunFrames(1);
    EXPECT_NE(world->FindChild("moto 5"), nullptr);
    EXPECT_TRUE(shop->isRandomSkin) << "every new rider allows the random offer again";
    EXPECT_TRUE(shop->IsTrySkin(rescue));

    // Ending the trial removes its marker. The chosen skin was not written during the trial, so
    // the current id falls back from 5 to 0.
    shop->CheckFinishTrySkin();
    EXPECT_FALSE(shop->IsTrySkin(rescue));
    EXPECT_EQ(shop->GetSkinIdCurrent(), 0);
    EXPECT_FALSE(shop->IsOwnSkin(rescue));
}

TEST_F(ShopTest, SelectingAnOwnedSkinEndsTheTrialWithItsMarker) {
    shop->OnClickTrySkin(8);
    shop->UnlockSkin(9, false);
    shop->SetCurrentSkinSelect(9);
    EXPECT_EQ(shop->GetSkinIdCurrent(), 9);
    EXPECT_FALSE(shop->IsTrySkin(8)) << "a marker left behind would make skin 8 free for ever";
    // A refused selection publishes nothing, which the list at the end proves: the 8 in it comes
    // from the trial, the 9 from the accepted choice, and neither this call nor the one for 10
    // adds an entry.
    shop->SetCurrentSkinSelect(8);
    EXPECT_EQ(shop->GetSkinIdCurrent(), 9) << "skin 8 is neither owned nor on trial any more";
    EXPECT_FALSE(shop->isRandomSkin);
    shop->SetCurrentSkinSelect(10);  // neither owned nor on trial
    EXPECT_EQ(shop->GetSkinIdCurrent(), 9);
    EXPECT_EQ(selected, (std::vector<int>{8, 9}));
}

TEST_F(ShopTest, ASkinBoughtDuringItsTrialStaysOwned) {
    shop->OnClickTrySkin(6);
    // The purchase is recorded beside the trial marker, not in place of it. Finishing the trial
    // therefore takes the marker and leaves skin 6 owned.
    shop->PurchaseSkin(6, false);
    EXPECT_EQ(shop->GetSkinIdCurrent(), 6) << "still on trial: the marker is tested first";
    shop->CheckFinishTrySkin();
    EXPECT_TRUE(shop->IsOwnSkin(6));
    EXPECT_EQ(shop->GetSkinIdCurrent(), 0) << "the chosen skin was never changed by the trial";
}

TEST_F(ShopTest, UnlockAnnouncesTheNewSkinOnlyWhenAsked) {
    std::vector<int> announced;
    auto listening = RxManager::NewSkinPanel.Subscribe([&](int id) { announced.push_back(id); });
    shop->UnlockSkin(11, false);
    shop->UnlockSkin(12, true);
    listening.Dispose();
    EXPECT_EQ(announced, (std::vector<int>{12}));
    EXPECT_TRUE(shop->IsOwnSkin(11));
    EXPECT_TRUE(prefs->HasKey("KEYSKIN12"));
}

TEST_F(ShopTest, MapOffersTheFirstSkinItStillLacks) {
    auto data = std::make_shared<SkinData>();
    // Each map has two candidates so that the lookup has something to skip: map 4 gives 20, then
    // 21 once 20 is owned, and map 6 passes over 22 to reach 23. Map 5 has none and gives an empty
    // optional.
    data->rescueSkin = {RescueSkin{{20, 4}}, RescueSkin{{21, 4}}};
    data->premiumSkin = {PremiumSkin{{22, 6}, false}};
    data->coinSkin = {CoinSkin{{23, 6}, 3000}};
    gameplay->skinData = data;
    EXPECT_EQ(data->GetSkinUnlockByLevel(4)->skinID, 20);
    shop->UnlockSkin(20, false);
    EXPECT_EQ(data->GetSkinUnlockByLevel(4)->skinID, 21);
    EXPECT_EQ(data->GetSkinUnlockByLevel(6)->skinID, 23) << "premium skins are owned and never offered";
    EXPECT_FALSE(data->GetSkinUnlockByLevel(5).has_value());
}

TEST_F(ShopTest, RandomPremiumSkinGoesToALockedOneOrNowhere) {
    // With nothing left to draw, the call must return without publishing an id.
    shop->Ramdom1SkinPremium();
    EXPECT_TRUE(selected.empty()) << "every premium skin is owned already";
}

TEST(SkinDataTest, BadCataloguesNameTheirPlace) {
    struct Case {
        const char* text;
        const char* place;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"version": 1, "premiumSkin": [)", "", "invalid JSON"},
        {R"({"premiumSkin": []})", "", "missing \"version\""},
        {R"({"version": 2})", "/version", "newer"},
        {R"({"version": 1, "rescueSkin": [{"skinID": 4, "levelUnlok": 3}]})", "/rescueSkin/0", "levelUnlok"},
        {R"({"version": 1, "coinSkin": [{"skinID": 8, "coin": "a lot"}]})", "/coinSkin/0/coin", "integer"},
        {R"({"version": 1, "premiumSkin": [{"skinID": 1}], "coinSkin": [{"skinID": 1}]})",
         "/coinSkin/0/skinID", "used twice"},
    };
    for (const Case& c : cases) {
        DataError error;
        EXPECT_EQ(SkinData::Parse(c.text, "skins.json", &error), nullptr) << c.text;
        EXPECT_EQ(error.file, "skins.json");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. An empty place in the table accepts whatever place is reported.
        EXPECT_EQ(error.place.rfind(c.place, 0), 0u) << c.text << " → " << error.ToString();
        EXPECT_NE(error.ToString().find(c.problem), std::string::npos) << error.ToString();
    }
}

}  // namespace
}  // namespace qv
