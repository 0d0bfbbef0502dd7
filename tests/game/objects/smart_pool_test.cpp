/*
 * Exercises the life of pooled copies: Spawn makes or reuses a copy of a template, and Despawn
 * switches it off and puts it back under its pool's container. SetUp writes small templates, which
 * the tests load through Resources; the template's address is the key that finds its pool again.
 * Further tests let timed effects end by themselves, and the last two start the game to check that
 * copies outlive a map change and that a shake message moves the camera.
 */
#include "game/objects/smart_pool.h"

#include "game/core/rx_manager.h"
#include "game/objects/de_spawn_by_time.h"
#include "game/objects/pool_identify.h"
#include "game/objects/shake_camera.h"
#include "game/ride_fixture.h"

namespace qv {
namespace {

class PoolTest : public RideFixture {
  protected:
    void SetUp() override {
        // Each effect template carries a single component, so a test sees that component's
        // behaviour alone; the button has none and shows the pool's own.
        Write("FX/Boom",
              R"({"version": 1, "name": "Boom", "components": [{"type": "DeSpawnByTime", "time": 0.5}]})");
        Write("FX/Spark", R"({"version": 1, "name": "Spark", "components": [{"type": "PoolIdentify"}]})");
        Write("FX/Flash", R"({"version": 1, "name": "Flash", "components": [{"type": "DisableEfect"}]})");
        Write("UI/Button", R"({"version": 1, "name": "Button"})");
        pool = SmartPool::Instance();
    }
    std::shared_ptr<const Template> Load(const std::string& path) {
        return Resources::Of(*engine).Load(path);
    }

    SmartPool* pool = nullptr;
};

TEST_F(PoolTest, CopiesAreNumberedWithTwoDigitsUntilTheyNeedMore) {
    struct Case {
        int id;
        const char* name;
    };
    // The pairs 9 and 10, 99 and 100 sit on either side of a change in digits: two is a minimum
    // width, and a third digit is not cut off.
    for (Case c : {Case{0, "Boom_00"}, Case{9, "Boom_09"}, Case{10, "Boom_10"}, Case{99, "Boom_99"},
                   Case{100, "Boom_100"}})
        EXPECT_EQ(Pool::CopyName("Boom", c.id), c.name);

    auto button = Load("UI/Button");
    std::vector<Object*> copies;
    // Nothing is given back in between, so each of the 11 spawns has to make a new copy.
    for (int i = 0; i < 11; ++i) copies.push_back(pool->Spawn(button, {}, {}));
    EXPECT_EQ(copies[0]->name(), "Button_00");
    EXPECT_EQ(copies[9]->name(), "Button_09");
    EXPECT_EQ(copies[10]->name(), "Button_10");
    Object* container = pool->FindPool(button.get())->container();
    EXPECT_EQ(container->name(), "Button_pool");
    EXPECT_EQ(container->parent(), &pool->object());
}

TEST_F(PoolTest, AGivenBackCopyIsReusedLastInFirstOutAtTheNewPose) {
    auto button = Load("UI/Button");
    Object* a = pool->Spawn(button, {1, 2, 0}, {});
    Object* b = pool->Spawn(button, {3, 4, 0}, {});
    ASSERT_NE(a, b);
    Object* list = home->CreateObject("List");
    a->SetParent(list);  // screens move their buttons under their own objects
    pool->Despawn(*a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->parent(), pool->FindPool(button.get())->container());
    pool->Despawn(*b);
    // b went back last and comes out first, which leaves a for the next spawn.
    EXPECT_EQ(pool->Spawn(button, {}, {}), b);
    Object* again = pool->Spawn(button, {7, 8, 0}, {0, 0, 30});
    EXPECT_EQ(again, a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FLOAT_EQ(a->position().x, 7.0f);
    EXPECT_FLOAT_EQ(a->angle(), 30.0f);
    // The two first spawns used ids 0 and 1; a new copy for either reuse would have pushed the
    // next id past 2.
    EXPECT_EQ(pool->FindPool(button.get())->nextId(), 2) << "no copy was made for a reuse";
}

TEST_F(PoolTest, DestroyedCopiesAreSkippedAndStrangersDestroyed) {
    auto button = Load("UI/Button");
    Object* a = pool->Spawn(button, {}, {});
    Object* b = pool->Spawn(button, {}, {});
    pool->Despawn(*a);
    pool->Despawn(*b);
    // b is on top of the returned copies when it is destroyed, so the next spawn has to pass over
    // it to reach a.
    home->DestroyImmediate(*b);
    EXPECT_EQ(pool->Spawn(button, {}, {}), a);

    Object* stranger = home->CreateObject("Stranger");
    pool->Despawn(*stranger);
    EXPECT_TRUE(Logged("Stranger is not exist pool. It will be destroyed"));
    EXPECT_TRUE(stranger->isDestroyed()) << "destroyed at once, not at the end of the frame";
}

TEST_F(PoolTest, ReturnPoolGivesBackTheActiveCopiesOnly) {
    auto button = Load("UI/Button");
    pool->ReturnPool(button);
    EXPECT_EQ(pool->poolCount(), 0u) << "returning a never-spawned template makes no pool";
    Object* a = pool->Spawn(button, {}, {});
    Object* b = pool->Spawn(button, {}, {});
    pool->Despawn(*a);
    // a is already back, so only b may be returned here; a count of 3 would mean a was stored
    // twice, and two later spawns could then share one object.
    pool->ReturnPool(button);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pool->FindPool(button.get())->inactiveCount(), 2u) << "a copy went back twice";
}

TEST_F(PoolTest, ATemplateThatCarriesItsOwnMarkerIsReported) {
    Object* spark = pool->Spawn(Load("FX/Spark"), {}, {});
    EXPECT_TRUE(Logged("PoolIdentify exist in object: Spark_00"));
    std::vector<PoolIdentify*> marks;
    spark->GetComponentsInChildren(marks);
    // The marker from the template is used as it is: a second one is not added, and Despawn still
    // recognises the copy.
    EXPECT_EQ(marks.size(), 1u);
    pool->Despawn(*spark);
    EXPECT_FALSE(spark->activeSelf());
}

TEST_F(PoolTest, TimedEffectsGoBackOnTheirOwnButNotWhenSwitchedOffEarly) {
    auto boom = Load("FX/Boom");
    Object* effect = pool->Spawn(boom, {}, {});
    // The two runs end at 0.45 s and 0.55 s, either side of the template's 0.5 s.
    Run(0.45f);
    EXPECT_TRUE(effect->activeSelf());
    Run(0.1f);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(pool->FindPool(boom.get())->inactiveCount(), 1u);

    // Switched off early by someone else: the timer is dropped, and the next use waits the full time.
    EXPECT_EQ(pool->Spawn(boom, {}, {}), effect);
    Run(0.3f);
    effect->SetActive(false);
    effect->SetActive(true);
    // A timer left over from the first use would fire 0.2 s after the switch, well inside this
    // run, so still being active proves the count began again.
    Run(0.45f);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(pool->FindPool(boom.get())->inactiveCount(), 0u);
    Run(0.1f);
    EXPECT_FALSE(effect->activeSelf());

    Object* flash = pool->Spawn(Load("FX/Flash"), {}, {});
    // The template sets no time, so these runs bracket the component's default of about one
    // second.
    Run(0.95f);
    EXPECT_TRUE(flash->activeSelf());
    Run(0.1f);
    EXPECT_FALSE(flash->activeSelf());
    // The lookup works by address, so it relies on a second Load of the same path returning the
    // same template object.
    EXPECT_EQ(pool->FindPool(Load("FX/Flash").get())->inactiveCount(), 0u) << "switched off, not given back";
}

TEST_F(PoolTest, PooledCopiesLiveUnderTheManagerAcrossMaps) {
    StartGame();
    Object* effect = pool->Spawn(Load("FX/Boom"), {}, {});
    // The copy hangs under the pool manager and not under the map, so destroying the map must not
    // take it along.
    gameplay->DestroyMap();
    gameplay->LoadMapAt(2);
    engine->RunFrames(1);
    EXPECT_FALSE(effect->isDestroyed());
    EXPECT_TRUE(effect->IsDescendantOf(pool->object()));
}

TEST_F(PoolTest, TheCameraShakesOnEveryShakeMessage) {
    StartGame();
    follow->shakePresets = {ShakePreset{0.5f, 0.4f, 20.0f}};
    auto* shaker = home->CreateObject("Shake")->AddComponent<ShakeCamera>();
    shaker->cameraShake = follow->refAs<CameraFollow>();
    // Lets the new component start before the message is published.
    engine->RunFrames(1);
    RxManager::ShakeCamera.Publish(true);
    EXPECT_TRUE(follow->shaking());
    Run(0.2f);
    Vec2 offset = follow->camera()->offset;
    // Both axes are summed because one of them alone may be passing through zero at this moment.
    EXPECT_GT(std::abs(offset.x) + std::abs(offset.y), 0.0f);
    EXPECT_LE(std::abs(offset.x), 0.4f);
    Run(0.4f);
    EXPECT_FALSE(follow->shaking());
    // The offset must return to exactly zero, or each shake would leave the view displaced.
    EXPECT_EQ(follow->camera()->offset.x, 0.0f);
    EXPECT_EQ(follow->camera()->offset.y, 0.0f);
}

}  // namespace
}  // namespace qv
