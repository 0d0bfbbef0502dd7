// The finish line of map 1's last segment, crossed by rider parts.
#include <gtest/gtest.h>

#include "game/core/rx_manager.h"
#include "game/maps/end_point_script.h"
#include "game/maps/event_manager.h"
#include "game/maps/next_map_control.h"
#include "map_fixture.h"

namespace qv {
namespace {

// Puts map 1 at its last checkpoint, finds the finish in segment 1 and counts what is published on
// stopTime and playerWin. The lookup may give null, so tests assert `finish` before calling Cross,
// which dereferences it.
class FinishLineTest : public MapFixture {
  protected:
    FinishLineTest() {
        // Through the gameplay manager: the finish asks it which skin this map offers (none on map 1).
        GameplayManager::Instance()->LoadMapAt(1);
        map = GameplayManager::Instance()->map();
        map->LoadCheckPointIndex(1);
        engine->RunFrames(1);
        finish = map->Segment(1)->GetComponentInChildren<EndPointScript>();
        handles.push_back(RxManager::stopTime.Subscribe([this] { ++stops; }));
        handles.push_back(RxManager::playerWin.Subscribe([this] { ++wins; }));
    }
    ~FinishLineTest() override {
        // The channels belong to RxManager and outlive the fixture, while the handlers capture
        // `this`, so they have to be removed here.
        for (auto& h : handles) h.Dispose();
    }
    void Cross() {
        const Vec3 at = finish->object().position();
        // At 30 m/s the parts need about 0.10 s and 0.12 s to reach the line, so both cross well
        // within the frames each test runs.
        PlayerBall({at.x - 3, at.y + 1}, {30, 0});
        PlayerBall({at.x - 3.5f, at.y + 1.6f}, {30, 0});  // a second part right behind
    }
    MapManager* map = nullptr;
    EndPointScript* finish = nullptr;
    int stops = 0;
    int wins = 0;
    std::vector<Disposable> handles;
};

TEST_F(FinishLineTest, CrossingStopsTheTimerOnceLightsTheEffectsAndWinsAfterTheWait) {
    ASSERT_NE(finish, nullptr);
    ASSERT_EQ(finish->efectVictory.size(), 4u);
    for (auto& effect : finish->efectVictory) EXPECT_FALSE(effect->activeSelf());
    Cross();
    engine->RunFrames(20);  // 0.5 s
    EXPECT_EQ(stops, 1);
    // With the collider off, parts that arrive later no longer set off the finish, which keeps
    // `stops` at 1.
    EXPECT_FALSE(finish->collider->enabled());
    for (auto& effect : finish->efectVictory) EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(UIManager::Instance()->isWin);
    EXPECT_EQ(wins, 0);
    // Makes 1.75 s in all, past the crossing at about 0.1 s plus the wait of 1.5 s.
    engine->RunFrames(50);  // past 1.5 s after the crossing
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(stops, 1);
}

TEST_F(FinishLineTest, LeavingTheMapDuringTheWaitEndsIt) {
    ASSERT_NE(finish, nullptr);
    Cross();
    engine->RunFrames(10);
    ASSERT_EQ(stops, 1);
    home.Destroy(map->object());
    // 2.5 s is longer than the whole wait, so a win that had survived the map would have been
    // counted by now.
    engine->RunFrames(100);
    EXPECT_EQ(wins, 0);
}

TEST_F(MapFixture, PastTheFinishTheRiderRaisesVictory) {
    MapManager* map = BuildMap(1);
    map->LoadCheckPointIndex(1);
    Object* holder = home.CreateObject("EventManager");
    auto* events = holder->AddComponent<EventManager>();
    int victories = 0;
    Disposable listening = events->StartListening(NextMapControl::VICTORY_EVENT, [&] { ++victories; });
    engine->RunFrames(1);
    auto* trigger = map->Segment(1)->GetComponentInChildren<NextMapControl>();
    ASSERT_NE(trigger, nullptr);
    const Vec3 at = trigger->object().position();
    // 2 m at 30 m/s takes about 0.07 s; ten frames give 0.25 s.
    PlayerBall({at.x - 2, at.y + 1}, {30, 0});
    engine->RunFrames(10);
    EXPECT_EQ(victories, 1);
    listening.Dispose();
    EXPECT_EQ(events->listenerCount(NextMapControl::VICTORY_EVENT), 0u);
}

}  // namespace
}  // namespace qv
