// The map root: content that loads, the star rule, best times, checkpoints, respawns and background loads.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>

#include "engine/data/template.h"
#include "game/core/rx_manager.h"
#include "game/maps/checkpoint_control.h"
#include "game/maps/end_point_script.h"
#include "game/maps/trigger_preload_check_point.h"
#include "map_fixture.h"

namespace qv {
namespace {

// Adds segment counting to the headless game. The tests here either build a bare map root with
// BuildMap, or go through GameplayManager::LoadMapAt when loading, respawning or destroying a map
// needs the manager.
class MapManagerTest : public MapFixture {
  protected:
    // The segments of `map`: the first missing index ends it.
    int SegmentCount(const MapManager& map) const {
        // The bound lets the count go one past MAX_SEGMENTS: with indices 0 to 6 all present the
        // loop stops at 7, so a map that is too long still fails the EXPECT_LE on the count, and
        // the loop ends whatever the data holds.
        int count = 0;
        while (count <= MAX_SEGMENTS && resources->Exists(map.GetPathCheckPoint(count))) ++count;
        return count;
    }
    static constexpr int MAX_SEGMENTS = 6;
};

// Walks all the shipped content: each map root is built, then its segments are built one at a time
// directly in the scene rather than through the map, and destroyed again before the next. The log
// check at the end covers the whole run, so a single warning from any map or background fails the
// test.
TEST_F(MapManagerTest, EveryMapSegmentAndBackgroundLoadsAndBuilds) {
    for (int n = 1; n <= GameplayManager::MAX_MAP; ++n) {
        SCOPED_TRACE("map " + std::to_string(n));
        MapManager* map = BuildMap(n);
        ASSERT_NE(map, nullptr);
        EXPECT_GE(map->backGroundId, 1);
        EXPECT_GT(map->timeGet3Star, 0);
        // The limits must rise strictly from three stars to one. If two were equal, one star count
        // could never be awarded.
        EXPECT_LT(map->timeGet3Star, map->timeGet2Star);
        EXPECT_LT(map->timeGet2Star, map->timeGet1Star);
        ASSERT_TRUE(map->startPoint);
        const int segments = SegmentCount(*map);
        EXPECT_GE(segments, 2);
        EXPECT_LE(segments, MAX_SEGMENTS);
        for (int k = 0; k < segments; ++k) {
            auto segment = resources->Load(map->GetPathCheckPoint(k));
            ASSERT_NE(segment, nullptr) << map->GetPathCheckPoint(k);
            Object* built = segment->Instantiate(home);
            ASSERT_NE(built, nullptr) << map->GetPathCheckPoint(k);
            std::vector<CheckpointControl*> checkpoints;
            built->GetComponentsInChildren(checkpoints, true);
            std::vector<EndPointScript*> finishes;
            built->GetComponentsInChildren(finishes, true);
            // Every segment but the last leads to the next through exactly one checkpoint; the last ends
            // at the finish line.
            const bool last = k + 1 == segments;
            EXPECT_EQ(checkpoints.size(), last ? 0u : 1u) << "segment " << k;
            EXPECT_EQ(finishes.size(), last ? 1u : 0u) << "segment " << k;
            // Each segment goes before the next is built, so the child searches and the scene hold
            // one segment at a time.
            home.DestroyImmediate(*built);
        }
        home.DestroyImmediate(map->object());
    }
    for (int bg = 1; bg <= 8; ++bg)
        EXPECT_NE(resources->Load("BG/Background " + std::to_string(bg)), nullptr);
    // The message is evaluated only when the check fails, that is when there is at least one line,
    // so front() is never called on an empty list.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// The rescue skins are won on the maps the catalogue names: those maps exist and their finish offers the
// skin, while the map before offers nothing.
TEST_F(MapManagerTest, TheMapsOfTheRescueSkinsOfferTheirSkinAtTheFinish) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/skins/skins.json");
    // With exceptions off, a file that is absent or malformed gives a discarded value, which is
    // not an object, so the assertion below stops the test there.
    const Json catalogue = Json::parse(in, nullptr, false);
    ASSERT_TRUE(catalogue.is_object());
    GameplayManager* gameplay = GameplayManager::Instance();
    // Loads map n through the gameplay manager, jumps straight to its last segment and reads the
    // skin its finish offers. Problems are recorded with ADD_FAILURE because the ASSERT macros
    // return void and cannot be used in a lambda that returns a value.
    auto offerAt = [&](int n) -> std::optional<Skin> {
        gameplay->LoadMapAt(n);
        MapManager* map = gameplay->map();
        if (!map) {
            ADD_FAILURE() << "map " << n << " does not load";
            return std::nullopt;
        }
        // Indices start at 0, so a map of four segments has its finish in segment 3.
        const int last = SegmentCount(*map) - 1;
        map->LoadCheckPointIndex(last);
        engine->RunFrames(1);
        EndPointScript* finish =
            map->HasSegment(last) ? map->Segment(last)->GetComponentInChildren<EndPointScript>() : nullptr;
        // Taken by value before DestroyMap, since the finish belongs to the map that is about to
        // go.
        std::optional<Skin> skin = finish ? finish->skin() : std::nullopt;
        if (!finish) ADD_FAILURE() << "map " << n << " has no finish line";
        gameplay->DestroyMap();
        engine->RunFrames(1);
        return skin;
    };
    int rescued = 0;
    for (const Json& s : catalogue["rescueSkin"]) {
        const int n = s.value("levelUnlock", 0);
        // An entry without levelUnlock, or with 0, is not tied to a map and is skipped.
        if (n == 0) continue;
        ++rescued;
        SCOPED_TRACE("skin " + std::to_string(s.value("skinID", -1)) + " on map " + std::to_string(n));
        // Map n - 1 is loaded as well, so the lowest map that can carry a rescue skin here is 2.
        ASSERT_GE(n, 2);
        ASSERT_LE(n, GameplayManager::MAX_MAP);
        const std::optional<Skin> offered = offerAt(n);
        ASSERT_TRUE(offered.has_value());
        EXPECT_EQ(offered->skinID, s.value("skinID", -1));
        // This also means that two rescue skins cannot sit on neighbouring maps.
        EXPECT_FALSE(offerAt(n - 1).has_value());
    }
    // Without this, a catalogue in which no skin names a map would pass with nothing checked.
    EXPECT_GT(rescued, 0);
}

TEST_F(MapManagerTest, StarsAreTheFirstLimitTheTimeIsStrictlyBelow) {
    MapManager* map = BuildMap(1);
    ASSERT_NE(map, nullptr);
    map->timeGet1Star = 60;
    map->timeGet2Star = 45;
    map->timeGet3Star = 30;
    const struct {
        float time;
        int stars;
    } cases[] = {{29.9f, 3},  {30.0f, 2}, {44.99f, 2}, {45.0f, 1},
                 {59.99f, 1}, {60.0f, 0}, {0.0f, 3},   {500.0f, 0}};
    for (auto c : cases) EXPECT_EQ(map->StarsFor(c.time), c.stars) << c.time;

    // The same rule through the events: publishing a time on checkStar must make the map answer on
    // showStar exactly once, here with 2 for the time 30.0. No frame runs in between, so the map
    // has to be listening as soon as it is built.
    std::vector<int> shown;
    auto handle = RxManager::showStar.Subscribe([&](int s) { shown.push_back(s); });
    RxManager::checkStar.Publish(30.0f);
    handle.Dispose();
    EXPECT_EQ(shown, std::vector<int>{2});
}

TEST_F(MapManagerTest, AFirstFinishStoresTheBestTimeAndAnEqualOneChangesNothing) {
    GameplayManager* gameplay = GameplayManager::Instance();
    MapManager* map = BuildMap(2);
    ASSERT_NE(map, nullptr);
    std::vector<int> bests;
    auto handle = RxManager::showBestTimeAtMap.Subscribe([&](int m) { bests.push_back(m); });

    // 9999 is what a map without a stored time reports, so the first finish has to be below it to
    // count as a best.
    EXPECT_FLOAT_EQ(gameplay->GetBestTime(2), 9999.0f);
    map->CheckStar(9998.5f);
    EXPECT_FLOAT_EQ(gameplay->GetBestTime(2), 9998.5f);
    // 41.25 beats 9998.5 and is announced. The equal time and the slower 50.0 that follow are not,
    // which leaves two announcements, both carrying map number 2.
    map->CheckStar(41.25f);
    map->CheckStar(41.25f);
    map->CheckStar(50.0f);
    handle.Dispose();
    EXPECT_FLOAT_EQ(gameplay->GetBestTime(2), 41.25f);
    EXPECT_EQ(bests, (std::vector<int>{2, 2}));
}

TEST_F(MapManagerTest, ACheckpointReportsItselfOnce) {
    MapManager* map = BuildMap(1);
    ASSERT_NE(map, nullptr);
    engine->RunFrames(1);
    auto* checkpoint = map->Segment(0)->GetComponentInChildren<CheckpointControl>();
    ASSERT_NE(checkpoint, nullptr);
    std::vector<CheckpointControl*> reported;
    auto handle = RxManager::saveCheckpoint.Subscribe([&](CheckpointControl* c) { reported.push_back(c); });

    // Two rider parts through the checkpoint, one after the other, and back again.
    const Vec3 at = checkpoint->object().position();
    // The balls have no gravity and fly level through the checkpoint. Starting 3 and 4 units
    // before it, they arrive one after the other, as the parts of one rider would.
    PlayerBall({at.x - 3, at.y + 1}, {20, 0});
    PlayerBall({at.x - 4, at.y + 1.5f}, {20, 0});
    engine->RunFrames(20);
    PlayerBall({at.x + 3, at.y + 1}, {-20, 0});
    engine->RunFrames(20);
    // Reporting the same checkpoint directly must not advance the map a second time: the current
    // checkpoint stays 1.
    map->AddCheckPointControl(checkpoint);
    handle.Dispose();

    EXPECT_EQ(reported, std::vector<CheckpointControl*>{checkpoint});
    EXPECT_TRUE(checkpoint->isTrigger());
    EXPECT_FALSE(checkpoint->cl->enabled());
    EXPECT_TRUE(checkpoint->daCheck->activeSelf());
    EXPECT_FALSE(checkpoint->chuaCheck->activeSelf());
    EXPECT_EQ(map->GetCurrentCheckPoint(), 1);
}

// Follows a ride past the first checkpoint: the preload trigger brings in segment 1, the
// checkpoint moves the map on to index 1, and a respawn then replaces segment 1 only.
TEST_F(MapManagerTest, RespawnAfterACheckpointRebuildsThatSegmentAndStartsAtItsSpawn) {
    GameplayManager* gameplay = GameplayManager::Instance();
    gameplay->LoadMapAt(1);
    MapManager* map = gameplay->map();
    ASSERT_NE(map, nullptr);
    engine->RunFrames(1);
    Object* segment0 = map->Segment(0);
    auto* checkpoint = segment0->GetComponentInChildren<CheckpointControl>();
    ASSERT_NE(checkpoint, nullptr);

    // The rider passes the preload trigger, then the checkpoint.
    Object* preload = checkpoint->triggerPreloadCheckPoint->object().ref().Get();
    const Vec3 from = preload->position();
    PlayerBall({from.x - 2, from.y + 1}, {40, 0});
    engine->RunFrames(60);
    ASSERT_EQ(map->GetCurrentCheckPoint(), 1);
    ASSERT_TRUE(map->HasSegment(1));
    // The reference turns false once its object is destroyed, which is how the test tells a
    // rebuilt segment from one that was kept.
    Ref<Object> before = map->Segment(1)->ref();

    int resets = 0;
    auto handle = RxManager::resetTime.Subscribe([&] { ++resets; });
    RxManager::respawnPlayer.Publish(true);
    handle.Dispose();
    EXPECT_FALSE(before);
    ASSERT_TRUE(map->HasSegment(1));
    EXPECT_EQ(map->Segment(0), segment0);
    // The checkpoint can still be read here because it belongs to segment 0, which the respawn
    // leaves alone.
    const Vec3 spawn = checkpoint->pointSpawn->position();
    const Vec3 at = map->GetPlayerPosition();
    EXPECT_FLOAT_EQ(at.x, spawn.x);
    EXPECT_FLOAT_EQ(at.y, spawn.y);
    EXPECT_EQ(resets, 0);  // the ride timer runs on
}

// With no checkpoint passed the ride starts over: segment 0 is replaced, the player goes back to
// the start point and the timer is reset exactly once.
TEST_F(MapManagerTest, RespawnBeforeAnyCheckpointRebuildsSegmentZeroAndRestartsTheTimer) {
    GameplayManager* gameplay = GameplayManager::Instance();
    gameplay->LoadMapAt(1);
    MapManager* map = gameplay->map();
    ASSERT_NE(map, nullptr);
    engine->RunFrames(1);
    Ref<Object> before = map->Segment(0)->ref();
    int resets = 0;
    auto handle = RxManager::resetTime.Subscribe([&] { ++resets; });
    RxManager::respawnPlayer.Publish(true);
    handle.Dispose();
    EXPECT_FALSE(before);
    ASSERT_TRUE(map->HasSegment(0));
    EXPECT_FALSE(map->HasSegment(1));
    EXPECT_EQ(resets, 1);
    const Vec3 start = map->startPoint->Position();
    EXPECT_FLOAT_EQ(map->GetPlayerPosition().x, start.x);
}

TEST_F(MapManagerTest, ABackgroundLoadThatArrivesAfterTheBlockingLoadIsDiscarded) {
    MapManager* map = BuildMap(2);
    ASSERT_NE(map, nullptr);
    map->LoadAsyncCheckPointIndex(1);
    EXPECT_TRUE(map->IsLoadingAsync(1));
    map->LoadCheckPointIndex(1);  // a respawn in the same frame
    Object* blocking = map->Segment(1);
    ASSERT_NE(blocking, nullptr);
    // Gives the background load time to arrive, find segment 1 already filled and be dropped.
    engine->RunFrames(3);
    EXPECT_EQ(map->Segment(1), blocking);
    EXPECT_EQ(map->discardedLoads(), 1);
    EXPECT_FALSE(map->IsLoadingAsync(1));
    // Counts the children by name, because a late copy attached beside the first would not show in
    // Segment(1).
    size_t segments = 0;
    for (auto& child : map->object().children()) segments += child->name() == "Checkpoint1" ? 1 : 0;
    EXPECT_EQ(segments, 1u);

    // An undisturbed one is built on the main thread in a later frame.
    map->LoadAsyncCheckPointIndex(2);
    EXPECT_FALSE(map->HasSegment(2));
    engine->RunFrames(2);
    EXPECT_TRUE(map->HasSegment(2));
    // Past the last segment there is nothing to load, and nothing is said about it.
    map->LoadAsyncCheckPointIndex(3);
    EXPECT_FALSE(map->IsLoadingAsync(3));
    EXPECT_TRUE(lines.empty());
}

TEST_F(MapManagerTest, ReStartMapRearmsEveryCheckpointAndRebuildsSegmentZero) {
    MapManager* map = BuildMap(2);
    ASSERT_NE(map, nullptr);
    engine->RunFrames(1);
    auto* first = map->Segment(0)->GetComponentInChildren<CheckpointControl>();
    // Puts the checkpoint by hand into the state a ride leaves behind, with its preload trigger
    // off and segment 1 loaded, so the restart has something to undo.
    first->SetCheckpoint(true);
    first->setTrueOrFalse(false);
    first->triggerPreloadCheckPoint->object().SetActive(false);
    map->AddCheckPointControl(first);
    map->LoadCheckPointIndex(1);
    map->ReStartMap();
    EXPECT_EQ(map->GetCurrentCheckPoint(), 0);
    EXPECT_TRUE(map->HasSegment(0));
    EXPECT_FALSE(map->HasSegment(1));
}

// Content on a data root of its own, to break on purpose.
class BrokenContentTest : public MapFixture {
  protected:
    // The base constructor has already emptied the profile folder and pointed the resources at the
    // shared data. This copies that data into the profile and switches over, so tests can damage
    // files freely, and the base destructor removes the copy with the profile.
    BrokenContentTest() {
        root = profile / "data";
        std::filesystem::create_directories(root);
        std::filesystem::copy(std::string(QV_TEST_DATA_DIR) + "/Map", root / "Map");
        // The segments lie in one subfolder per map, which a plain copy would leave out.
        std::filesystem::copy(std::string(QV_TEST_DATA_DIR) + "/CheckPoint", root / "CheckPoint",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::string(QV_TEST_DATA_DIR) + "/skins", root / "skins");
        resources->SetDataRoot(root.string());
    }
    // Takes the path without its extension and replaces the whole file. The temporary stream
    // closes at the end of the statement, so the text is on disk before the next load.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root / (path + ".json")) << text;
    }
    std::filesystem::path root;
};

TEST_F(BrokenContentTest, AMalformedSegmentIsReportedAndTheRideGoesOnWithoutIt) {
    // The text is valid JSON, but points is a string where a list belongs, so parsing succeeds and
    // the error comes from reading that field.
    Write("CheckPoint/Map 1/Checkpoint1", R"({"version": 1, "name": "Checkpoint1", "children": [
        {"name": "Ground", "components": [{"type": "ChainCollider", "points": "flat"}]}]})");
    MapManager* map = BuildMap(1);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->HasSegment(0));
    // Both ways of loading are tried on the broken segment, and neither may leave a segment in
    // place.
    map->LoadAsyncCheckPointIndex(1);
    engine->RunFrames(2);
    map->LoadCheckPointIndex(1);
    EXPECT_FALSE(map->HasSegment(1));
    EXPECT_TRUE(Logged("Checkpoint1.json at /children/0/components/0/points"));
}

TEST_F(BrokenContentTest, AMissingMapRootIsReportedAsUnavailable) {
    std::filesystem::remove(root / "Map" / "Map 3.json");
    GameplayManager* gameplay = GameplayManager::Instance();
    gameplay->LoadMapAt(3);
    EXPECT_EQ(gameplay->map(), nullptr);
    EXPECT_TRUE(Logged("map 3 is unavailable"));
    // The game must also keep running frames while no map is loaded.
    engine->RunFrames(2);
}

}  // namespace
}  // namespace qv
