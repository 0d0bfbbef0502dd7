/*
 * Checks how a SingletonDontDestroy type finds its instance, makes one when the scenes hold none,
 * and refuses to make another once it has been destroyed. ScoreKeeper is the probe: its hooks
 * raise static counters that can still be read after the instance is gone. Because that state
 * outlives a test, the fixture resets the singleton before and after each one and zeroes the
 * counters before. The quit case is played by dropping the fixture's engine and then asking for
 * the instance again.
 */
#include "game/core/singleton_dont_destroy.h"

#include "core_fixture.h"
#include "game/core/physic_setting.h"

namespace qv {
namespace {

struct ScoreKeeper : SingletonDontDestroy<ScoreKeeper> {
    static inline int created = 0;
    static inline int destroyed = 0;
    void OnCreated() override { ++created; }
    void OnInstanceDestroyed() override { ++destroyed; }
};

class SingletonTest : public CoreFixture {
  protected:
    SingletonTest() {
        ScoreKeeper::ResetForTests();
        ScoreKeeper::created = ScoreKeeper::destroyed = 0;
    }
    ~SingletonTest() override { ScoreKeeper::ResetForTests(); }
};

TEST_F(SingletonTest, CreatesOneInstanceOnFirstUseAndReturnsItAfterwards) {
    ScoreKeeper* first = ScoreKeeper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name(), "[singleton]ScoreKeeper");
    EXPECT_EQ(&first->scene(), &home);
    EXPECT_EQ(ScoreKeeper::Instance(), first);
    EXPECT_EQ(ScoreKeeper::created, 1);
    EXPECT_EQ(home.roots().size(), 1u);
    EXPECT_TRUE(lines.empty());
}

TEST_F(SingletonTest, FindsTheManagerTheSceneAlreadyHolds) {
    engine->CreateScene("PlayerSimulatorRuntime", true);
    Object* managers = home.CreateObject("Managers");
    // The keeper sits on a child of Managers, so finding it takes a search below the root objects.
    // The root count staying at 1 shows that no second holder was created.
    auto* placed = home.CreateObject("Score", managers)->AddComponent<ScoreKeeper>();
    EXPECT_EQ(ScoreKeeper::Instance(), placed);
    EXPECT_EQ(home.roots().size(), 1u);
}

TEST_F(SingletonTest, TwoInScenesReportTheErrorAndCreateNothing) {
    auto* a = home.CreateObject("a")->AddComponent<ScoreKeeper>();
    home.CreateObject("b")->AddComponent<ScoreKeeper>();
    EXPECT_EQ(ScoreKeeper::Instance(), a);
    EXPECT_TRUE(
        Logged("[Singleton] Something went really wrong  - there should never be more than 1 "
               "singleton! Reopening the scene might fix it."));
    EXPECT_EQ(home.roots().size(), 2u);
}

TEST_F(SingletonTest, AManagerDestroyedInARunningGameIsNotReplaced) {
    ScoreKeeper* keeper = ScoreKeeper::Instance();
    home.DestroyImmediate(keeper->object());
    EXPECT_EQ(ScoreKeeper::Instance(), nullptr);
    EXPECT_TRUE(home.roots().empty());
}

TEST_F(SingletonTest, AfterTheSceneIsTornDownReturnsNullAndWarns) {
    ASSERT_NE(ScoreKeeper::Instance(), nullptr);
    // Dropping the engine destroys the keeper, which sets the static applicationIsQuitting flag.
    // The flag outlasts the engine, so the new one below is refused as well.
    engine.reset();
    EXPECT_TRUE(ScoreKeeper::applicationIsQuitting);
    EXPECT_EQ(ScoreKeeper::destroyed, 1);
    Engine next;  // even a running engine gets no new manager
    next.CreateScene("Home");
    EXPECT_EQ(ScoreKeeper::Instance(), nullptr);
    EXPECT_TRUE(
        Logged("[Singleton] Instance 'ScoreKeeper' already destroyed on application quit. Won't "
               "create again - returning null."));
    EXPECT_TRUE(next.scenes().front()->roots().empty());
}

TEST_F(SingletonTest, RegisteredManagersAreNamedAfterTheirRegisteredType) {
    // The fixture resets only ScoreKeeper, so this type's static state is cleared here at both
    // ends. The engine goes before the last reset, which then also covers what its teardown leaves
    // behind.
    PhysicSetting::ResetForTests();
    PhysicSetting* physics = PhysicSetting::Instance();
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->object().name(), "[singleton]PhysicSetting");
    EXPECT_EQ(physics->typeName(), "PhysicSetting");
    engine.reset();
    PhysicSetting::ResetForTests();
}

}  // namespace
}  // namespace qv
