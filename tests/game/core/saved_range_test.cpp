// The game started on a profile whose saved values are out of range (edited by hand, written by another
// build, damaged): the real game headless from the real Home scene, its prefs.sqlite3 written beforehand
// with the engine's preference store. It starts where it should, each bad value comes back into range with
// one warning, values in range are left alone, and nothing overflows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/platform_setup.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_system.h"
#include "engine/scene.h"
#include "game/core/clock.h"
#include "game/core/gameplay_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/game_components.h"
#include "game/screens/button_select_map_script.h"
#include "game/screens/home_panel.h"
#include "game/screens/map_panel.h"
#include "game/screens/pagg_select_level.h"
#include "game/skins/shop_manager.h"
#include "scenarios/game_managers.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Starts the whole game on a profile prepared by the test. The order is SaveProfile, StartGame,
// checks on the running game, and StoredInt last, because it takes the engine down. Helpers with
// ASSERT inside only return from themselves on failure, so tests ask HasFatalFailure after
// StartGame before touching the managers.
class SavedRangeTest : public ::testing::Test {
  protected:
    SavedRangeTest() {
        Log::SetStderr(false);
        // Listening starts before the engine exists, so the warnings given during start-up are
        // caught as well.
        sink_ = Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
        // mkdtemp writes the generated name over the X's in the buffer it is given, so the pattern
        // must be a writable string and is copied to profile_ only afterwards.
        std::string pattern = (fs::temp_directory_path() / "quorvane-saved-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        profile_ = pattern;
    }
    // The order matters: quit is sent while the engine still lives, the engine goes before the
    // managers are reset, and the sink stays until both are done because it writes into lines_.
    // The directory is removed last, when no engine is using the store. After StoredInt engine_ is
    // already null and the quit is skipped.
    ~SavedRangeTest() override {
        if (engine_) engine_->SendApplicationQuit();
        engine_.reset();
        ResetGameManagers();
        GameplayManager::ResetTunables();
        Log::RemoveSink(sink_);
        Log::SetStderr(true);
        fs::remove_all(profile_);
    }

    // Writes the profile as a saved game would have, before the game opens it.
    void SaveProfile(const std::function<void(PreferenceStore&)>& write) {
        // The store is local, so it is closed before StartGame has the platform open the same
        // directory.
        PreferenceStore store(profile_.string());
        write(store);
        ASSERT_TRUE(store.Save());
    }

    // The game as it starts for a player: the platform, the Home scene, the loading cover come and gone.
    void StartGame() {
        // Component types are registered before the scene document is loaded, and the managers are
        // reset so that nothing carries over from a game started earlier in this process.
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
        ResetGameManagers();
        engine_ = std::make_unique<Engine>();
        PlatformOptions platform;
        platform.display.headless = true;
        platform.display.width = 160;
        platform.display.height = 90;
        platform.profileDir = profile_.string();
        platform.silent = true;
        std::string error;
        ASSERT_TRUE(InstallPlatform(*engine_, platform, error)) << error;
        // The render system is looked up only after InstallPlatform has succeeded; with drawing
        // off, the frames below run without painting.
        engine_->GetSystem<RenderSystem>()->drawing = false;
        Scene& home = engine_->CreateScene("Home", true);
        ASSERT_TRUE(Resources::Of(*engine_).LoadSceneDocument(home, "Scenes/Home", nullptr));
        engine_->RunFrames(80);
    }

    PreferenceStore& prefs() { return *engine_->GetSystem<PreferenceStore>(); }
    GameplayManager& gameplay() { return *GameplayManager::Instance(); }
    UIManager& screens() { return *UIManager::Instance(); }
    static bool Shown(Component* c) { return c && c->object().activeInHierarchy(); }

    // The start-up warnings about one saved key.
    std::vector<std::string> Warnings(std::string_view key) const {
        std::vector<std::string> out;
        // The closing quote is part of the search text, so asking about 'Star At Map1' does not
        // also count a warning about 'Star At Map10'.
        const std::string about = "Saved state: '" + std::string(key) + "' holds ";
        for (const auto& line : lines_)
            if (line.find(about) != std::string::npos) out.push_back(line);
        return out;
    }
    // What the store file holds once the game has gone.
    int StoredInt(std::string_view key, int fallback) {
        // Destroys the running game and then reads the profile through a new store, so the answer
        // comes from the file and not from memory. References to screens, pages or managers taken
        // earlier are dead after this call.
        engine_.reset();
        ResetGameManagers();
        return PreferenceStore(profile_.string()).GetInt(key, fallback);
    }

    // The map screen opened as from the home screen's play button.
    PaggSelectLevel& OpenMapSelection() {
        // The two frames let the opened screen settle before its page is read. The returned
        // reference belongs to the running game.
        screens().ShowMapPanel();
        engine_->RunFrames(2);
        return *screens().mapPanel->pagg;
    }
    // The map number the slot's button carries, or -1 if the slot has no button, which matches no
    // expected map.
    static int MapOfSlot(PaggSelectLevel& page, int slot) {
        Object* button = page.Slot(slot);
        return button ? button->GetComponent<ButtonSelectMapScript>()->map : -1;
    }

    fs::path profile_;
    std::unique_ptr<Engine> engine_;
    // Every log line since construction, filled by the sink; Warnings searches it.
    std::vector<std::string> lines_;
    int sink_ = 0;
};

// One stored value for MAP and where the game must go with it. The usable range is 1 to 81, where
// 81 means all 80 maps are finished: -5 becomes 1 and 82 becomes 81.
struct HighestMapCase {
    const char* name;
    int stored;
    int used;    // the highest map the game goes on with
    bool rides;  // a player below LEVEL_START_HOME goes straight into that map
};
void PrintTo(const HighestMapCase& c, std::ostream* os) {
    *os << c.name;
}

class HighestMapTest : public SavedRangeTest, public ::testing::WithParamInterface<HighestMapCase> {};

// Follows one stored value through the start, the warning, the first screen, the map page and
// finally the file.
TEST_P(HighestMapTest, TheGameStartsOnAMapThatExistsAndTheMapScreenOnItsPage) {
    const HighestMapCase& c = GetParam();
    SaveProfile([&](PreferenceStore& store) { store.SetInt(PrefKeys::MAP, c.stored); });
    StartGame();
    if (HasFatalFailure()) return;

    EXPECT_EQ(gameplay().Map(), c.used);
    const auto warned = Warnings(PrefKeys::MAP);
    if (c.stored == c.used) {
        EXPECT_TRUE(warned.empty()) << warned.front();
    } else {
        ASSERT_EQ(warned.size(), 1u);
        // The comma ends the number in the search text, so a longer number that merely begins with
        // the same digits does not match.
        EXPECT_NE(warned[0].find("holds " + std::to_string(c.stored) + ","), std::string::npos) << warned[0];
        EXPECT_NE(warned[0].find("using " + std::to_string(c.used)), std::string::npos) << warned[0];
    }
    if (c.rides) {
        EXPECT_EQ(gameplay().IsPlayingMap(), c.used);
        EXPECT_NE(gameplay().map(), nullptr);
        EXPECT_NE(gameplay().player.Get(), nullptr);
        EXPECT_TRUE(Shown(screens().gameplayPanel.Get()));
    } else {
        EXPECT_EQ(gameplay().map(), nullptr);
        EXPECT_TRUE(Shown(screens().homePanel.Get()));
    }

    // A game that went straight into a map has to leave it before the map screen is opened.
    if (c.rides) gameplay().DestroyMap();
    PaggSelectLevel& page = OpenMapSelection();
    // Pages count from 0 and hold fifteen maps. Map 16 gives 15 / 15 = 1, with slots showing maps
    // 16 to 30; 81 gives 80 / 15 = 5, with slots 76 to 90.
    const int index = (c.used - 1) / PaggSelectLevel::countLevelInPagg;
    EXPECT_EQ(page.indexPagg(), index);
    EXPECT_EQ(MapOfSlot(page, 0), 15 * index + 1);
    EXPECT_EQ(MapOfSlot(page, 14), 15 * index + 15);
    // Comes last because StoredInt ends the game, after which page must not be used. The fallback
    // -1 would show a missing entry.
    EXPECT_EQ(StoredInt(PrefKeys::MAP, -1), c.stored == c.used ? c.stored : c.used) << "kept in the file";
}

// The int limits are there for overflow, 81 and 82 sit on either side of the upper bound, and 16
// is the first map of the second page.
INSTANTIATE_TEST_SUITE_P(Stored, HighestMapTest,
                         ::testing::Values(HighestMapCase{"Zero", 0, 1, true},
                                           HighestMapCase{"Negative", -5, 1, true},
                                           HighestMapCase{"Lowest", INT_MIN, 1, true},
                                           HighestMapCase{"First", 1, 1, true},
                                           HighestMapCase{"Sixteen", 16, 16, false},
                                           HighestMapCase{"EveryMapFinished", 81, 81, false},
                                           HighestMapCase{"PastTheLast", 82, 81, false},
                                           HighestMapCase{"Highest", INT_MAX, 81, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedRangeTest, APlayerWhoFinishedEveryMapGoesHomeEvenWhenNewPlayersStartHigher) {
    SaveProfile([](PreferenceStore& store) { store.SetInt(PrefKeys::MAP, 81); });
    // Set before StartGame, which acts on it. Since 81 is below 100, the level rule alone would
    // send this player straight into a map. The value is static and is put back by ResetTunables
    // in the fixture's destructor.
    GameplayManager::LEVEL_START_HOME = 100;  // as a remote configuration could set it
    StartGame();
    if (HasFatalFailure()) return;
    EXPECT_EQ(gameplay().map(), nullptr) << "there is no map 81";
    EXPECT_TRUE(Shown(screens().homePanel.Get()));
}

TEST_F(SavedRangeTest, MapPagesStayWithinThePagesThereAreWhateverTheStoreSaysLater) {
    // 30 is in range, so the start-up check leaves it alone, and the game opens on the home screen
    // with no map to leave first.
    SaveProfile([](PreferenceStore& store) { store.SetInt(PrefKeys::MAP, 30); });
    StartGame();
    if (HasFatalFailure()) return;
    // Written behind the game's back after the start-up check (a tester's tool, another copy of the game).
    prefs().SetInt(PrefKeys::MAP, INT_MIN);
    PaggSelectLevel& page = OpenMapSelection();
    EXPECT_EQ(page.indexPagg(), 0);
    // Closed so that the next OpenMapSelection shows the screen anew and works out its page from
    // the value written below.
    screens().mapPanel->object().SetActive(false);
    prefs().SetInt(PrefKeys::MAP, INT_MAX);
    OpenMapSelection();
    EXPECT_EQ(page.indexPagg(), PaggSelectLevel::LAST_PAGE);
    for (int i = 0; i < 3; ++i) page.OnclickNextPagg();
    engine_->RunFrames(1);
    EXPECT_EQ(page.indexPagg(), PaggSelectLevel::LAST_PAGE) << "past the last page";
    EXPECT_EQ(MapOfSlot(page, 14), 90);
    // Five presses lead from page 5 to page 0; the other three must change nothing.
    for (int i = 0; i < 8; ++i) page.OnclickBackPagg();
    engine_->RunFrames(1);
    EXPECT_EQ(page.indexPagg(), 0);
    EXPECT_EQ(MapOfSlot(page, 0), 1);
}

TEST_F(SavedRangeTest, CoinsSpinsAndStarsComeBackIntoRangeAndTheStartCountStopsAtItsTop) {
    SaveProfile([](PreferenceStore& store) {
        store.SetInt(PrefKeys::MAP, 30);
        store.SetInt(PrefKeys::COIN, -100);
        store.SetInt(PrefKeys::DAILY_BONUS, Clock::Today());  // no bonus in the sums below
        store.SetInt(PrefKeys::SPIN, INT_MIN);
        store.SetInt(PrefKeys::START_GAME_COUNT, INT_MAX);
        store.SetInt(PrefKeys::StarAtMapKey(1), 2);
        store.SetInt(PrefKeys::StarAtMapKey(2), INT_MAX);
        store.SetInt(PrefKeys::StarAtMapKey(3), -1);
        // 99 lies beyond the 80 maps, yet its entry is brought into range like the others.
        store.SetInt(PrefKeys::StarAtMapKey(99), INT_MAX);
    });
    StartGame();
    if (HasFatalFailure()) return;

    EXPECT_EQ(gameplay().Money(), 0);
    EXPECT_EQ(gameplay().Spin(), 0);
    // The start count is already at the top of int, so counting this start must leave it there;
    // one more would overflow. It is a valid value, hence no warning below.
    EXPECT_EQ(gameplay().StartGameCount(), INT_MAX);
    EXPECT_EQ(gameplay().GetStar(1), 2);
    EXPECT_EQ(gameplay().GetStar(2), 3);
    EXPECT_EQ(gameplay().GetStar(3), 0);
    EXPECT_EQ(gameplay().GetStar(99), 3);
    for (std::string_view key : {PrefKeys::COIN, PrefKeys::SPIN}) EXPECT_EQ(Warnings(key).size(), 1u) << key;
    EXPECT_TRUE(Warnings(PrefKeys::START_GAME_COUNT).empty());
    EXPECT_TRUE(Warnings(PrefKeys::StarAtMapKey(1)).empty());
    EXPECT_EQ(Warnings(PrefKeys::StarAtMapKey(2)).size(), 1u);
    EXPECT_EQ(Warnings(PrefKeys::StarAtMapKey(99)).size(), 1u);

    OpenMapSelection();
    // The total is 2 + 3 + 0 + 3 = 8 from the corrected stars of maps 1, 2, 3 and 99, out of 80
    // maps with 3 stars each.
    EXPECT_EQ(screens().mapPanel->soSao->text, "1. SAHARA 8/240");
    EXPECT_EQ(StoredInt(PrefKeys::COIN, -1), 0);
}

TEST_F(SavedRangeTest, ABalanceAtTheTopIsKeptAndPaymentsStopThere) {
    SaveProfile([](PreferenceStore& store) {
        store.SetInt(PrefKeys::MAP, 30);
        // Only 10 below the top, so the value is legal and kept silently, while a payment of more
        // than 10 coins would overflow.
        store.SetInt(PrefKeys::COIN, INT_MAX - 10);
        store.SetInt(PrefKeys::DAILY_BONUS, Clock::Today());
    });
    StartGame();
    if (HasFatalFailure()) return;
    EXPECT_EQ(gameplay().Money(), INT_MAX - 10);
    EXPECT_TRUE(Warnings(PrefKeys::COIN).empty());
    std::vector<int> balances;
    // Records each published balance, so the test sees every step and not just the last. It is
    // disposed before the final SubCoin, which therefore adds no entry.
    Disposable money = RxManager::updateMoney.Subscribe([&](int coins) { balances.push_back(coins); });
    gameplay().OnClickFreeCoin();
    // Subtracting a negative amount adds coins. The balance is already INT_MAX and must stay
    // there, but the update is still published, which is the second INT_MAX in the list.
    gameplay().SubCoin(-GameplayManager::COIN_FREE);  // a refund
    gameplay().UseMoney(GameplayManager::RANDOM_SKIN_PRICE, [] {});
    money.Dispose();
    EXPECT_EQ(balances, (std::vector<int>{INT_MAX, INT_MAX, INT_MAX - GameplayManager::RANDOM_SKIN_PRICE}));
    // More than the balance, which is INT_MAX less the skin price by now; the result stops at 0.
    gameplay().SubCoin(INT_MAX);
    EXPECT_EQ(gameplay().Money(), 0) << "no debt";
}

// What a profile says about skins and what must be left after the start. The ridden skin is the
// tried one while a trial is valid and otherwise the selected one, so ridden and selected can
// differ.
struct SkinCase {
    const char* name;
    std::function<void(PreferenceStore&)> write;
    int ridden;               // the skin whose bike the game puts on map 1
    int selected;             // "CURENTSKIN" afterwards
    int tried;                // "TRYSKIN" afterwards (-1: absent)
    const char* warnedAbout;  // the key warned about, or nullptr
};
void PrintTo(const SkinCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedSkinTest : public SavedRangeTest, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(SavedSkinTest, TheRiddenSkinIsOneThePlayerMayRide) {
    const SkinCase& c = GetParam();
    SaveProfile(c.write);  // a new player: the game starts straight into map 1 with the ridden skin
    StartGame();
    if (HasFatalFailure()) return;

    ASSERT_NE(gameplay().player.Get(), nullptr);
    EXPECT_EQ(gameplay().player->object().name(), "moto " + std::to_string(c.ridden));
    EXPECT_EQ(ShopManager::Instance()->GetSkinIdCurrent(), c.ridden);
    // Both reads pass the default, so a removed entry and one holding the default look the same
    // here: 0 for the selection, -1 for the trial.
    EXPECT_EQ(prefs().GetInt(PrefKeys::CURENTSKIN, PrefKeys::CURENTSKIN_DEFAULT), c.selected);
    EXPECT_EQ(prefs().GetInt(PrefKeys::TRYSKIN, PrefKeys::TRYSKIN_DEFAULT), c.tried);
    // The null check must stand before the comparison, because comparing a string_view with a null
    // C string is undefined. Cases without a warning expect 0 for both keys.
    for (std::string_view key : {PrefKeys::CURENTSKIN, PrefKeys::TRYSKIN})
        EXPECT_EQ(Warnings(key).size(), c.warnedAbout && key == c.warnedAbout ? 1u : 0u) << key;
}

// The catalogue: premium skins 1-3 (owned by everyone), rescue skins 4-7, coin skins 8-13.
INSTANTIATE_TEST_SUITE_P(
    Stored, SavedSkinTest,
    ::testing::Values(
        SkinCase{"SelectedNotInTheCatalogue", [](PreferenceStore& s) { s.SetInt(PrefKeys::CURENTSKIN, 999); },
                 0, 0, -1, "CURENTSKIN"},
        SkinCase{"SelectedNotOwned", [](PreferenceStore& s) { s.SetInt(PrefKeys::CURENTSKIN, 5); }, 0, 0, -1,
                 "CURENTSKIN"},
        SkinCase{"SelectedNegative", [](PreferenceStore& s) { s.SetInt(PrefKeys::CURENTSKIN, -3); }, 0, 0, -1,
                 "CURENTSKIN"},
        SkinCase{"SelectedOwned",
                 [](PreferenceStore& s) {
                     // Skin 5 is refused in SelectedNotOwned; the KEYSKIN5 entry is the only
                     // difference and makes the selection stand.
                     s.SetInt(PrefKeys::CURENTSKIN, 5);
                     s.SetInt(PrefKeys::KeySkinKey(5), PrefKeys::PRESENT);
                 },
                 5, 5, -1, nullptr},
        SkinCase{"SelectedPremium", [](PreferenceStore& s) { s.SetInt(PrefKeys::CURENTSKIN, 2); }, 2, 2, -1,
                 nullptr},
        SkinCase{"TriedNotInTheCatalogue",
                 [](PreferenceStore& s) {
                     // The trial entry for 999 exists, so only the missing catalogue entry can
                     // rule the skin out. The ride falls back to the selected skin 3, not to skin
                     // 0.
                     s.SetInt(PrefKeys::CURENTSKIN, 3);
                     s.SetInt(PrefKeys::TRYSKIN, 999);
                     s.SetInt(PrefKeys::KeyTrySkinKey(999), PrefKeys::PRESENT);
                 },
                 3, 3, -1, "TRYSKIN"},
        SkinCase{"TriedWithoutItsTrial", [](PreferenceStore& s) { s.SetInt(PrefKeys::TRYSKIN, 7); }, 0, 0, -1,
                 "TRYSKIN"},
        SkinCase{"TriedSkinZero", [](PreferenceStore& s) { s.SetInt(PrefKeys::TRYSKIN, 0); }, 0, 0, -1,
                 "TRYSKIN"},
        SkinCase{"OnTrial",
                 [](PreferenceStore& s) {
                     // A trial needs both the TRYSKIN number and its own KEYTRYSKIN7 entry. The
                     // bike is then skin 7 while the selection stays at 0.
                     s.SetInt(PrefKeys::TRYSKIN, 7);
                     s.SetInt(PrefKeys::KeyTrySkinKey(7), PrefKeys::PRESENT);
                 },
                 7, 0, 7, nullptr},
        SkinCase{"NoTrialWritten", [](PreferenceStore& s) { s.SetInt(PrefKeys::TRYSKIN, -1); }, 0, 0, -1,
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv
