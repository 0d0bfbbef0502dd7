// The first ride as a new player has it, in the real game: every ride opens with its card (map number,
// region, star times) and the countdown, and map 1 teaches a new player the gas, the lean and the flip, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/object.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "game/bike/wheel.h"
#include "game/core/gameplay_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/home_game_fixture.h"
#include "game/maps/map_manager.h"
#include "game/screens/ride_intro.h"
#include "game/screens/ride_tutorial.h"
#include "game/screens/star_target_label.h"

namespace qv {
namespace {

class FirstRideTest : public HomeGameFixture {
  protected:
    void StartGame(HomeGameOptions options = {}) {
        HomeGameFixture::StartGame(options);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(game->UntilUncovered());
        intro = game->home().FindComponent<RideIntro>(true);
        tutorial = game->home().FindComponent<RideTutorial>(true);
        ASSERT_TRUE(intro && tutorial);
    }
    void PastTheIntro() {
        for (int i = 0; i < 20 * 40 && intro->running(); ++i) game->Frame();
        ASSERT_FALSE(intro->running());
    }
    float timeScale() { return game->engine().time().timeScale; }
    MotoController* bike() {
        auto* rider = dynamic_cast<PlayerManager*>(GameplayManager::Instance()->player.Get());
        return rider ? rider->motoControl.Get() : nullptr;
    }
    UiSystem& ui() { return game->ui(); }
    static Vec2 Centre(const Component* c) { return c->object().GetComponent<Rect>()->ScreenBox().center(); }
    bool HasKey(std::string_view key) { return game->engine().GetSystem<PreferenceStore>()->HasKey(key); }
    bool LessonShown() { return tutorial->tutorial->tutorialPanel->activeInHierarchy(); }

    RideIntro* intro = nullptr;
    RideTutorial* tutorial = nullptr;
};

TEST_F(FirstRideTest, EveryRideOpensWithItsCardAndTheCountdownWhileTimeStandsStill) {
    StartGame();  // a new player lands in map 1
    GameplayManager& gameplay = *GameplayManager::Instance();
    ASSERT_EQ(gameplay.IsPlayingMap(), 1);
    Frames(1);
    const MapManager& map = *gameplay.map();
    ASSERT_TRUE(intro->card->activeInHierarchy()) << "the card is up";
    EXPECT_EQ(intro->textMap->text, "MAP 1");
    EXPECT_EQ(intro->textRegion->text, "Green Meadows");
    EXPECT_EQ(intro->textStar3->text, std::to_string(map.timeGet3Star) + " s");
    EXPECT_EQ(intro->textStar2->text, std::to_string(map.timeGet2Star) + " s");
    EXPECT_EQ(intro->textStar1->text, std::to_string(map.timeGet1Star) + " s");
    EXPECT_EQ(timeScale(), 0.0f);
    // Gas held through the card and the count: the bike waits for "GO!!!" all the same.
    bike()->AddSpeed();
    const float startX = bike()->moto->position().x;
    Frames(80);
    EXPECT_FALSE(intro->card->activeInHierarchy()) << "the card gives way to the countdown";
    EXPECT_TRUE(intro->countdown->counting());
    EXPECT_EQ(timeScale(), 0.0f);
    PastTheIntro();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_NEAR(bike()->moto->position().x, startX, 0.01f) << "nothing moved before the go";
    Frames(40);
    EXPECT_GT(bike()->moto->position().x, startX + 1.0f) << "and it rides off after it";
    // The 3-star time beside the timer.
    auto* target = game->home().FindComponent<StarTargetLabel>(true);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->textTarget->text, "\u2605\u2605\u2605 " + std::to_string(map.timeGet3Star) + ".00");

    // A revive goes on from the checkpoint without a card.
    RxManager::playerDie.Publish(true);
    gameplay.Revive();
    Frames(2);
    EXPECT_FALSE(intro->running());
    EXPECT_FALSE(intro->card->activeInHierarchy());
    // A replay is a new ride: the card again, and a tap on it cuts it short.
    RxManager::clickPlayAgain.Publish(true);
    for (int i = 0; i < 200 && !intro->card->activeInHierarchy(); ++i) Frames(1);
    ASSERT_TRUE(intro->card->activeInHierarchy());
    const Vec2 at = Centre(intro->skipButton.Get());
    ui().OnPointerDown(0, at);
    ui().OnPointerUp(0, at);
    Frames(2);
    EXPECT_FALSE(intro->card->activeInHierarchy());
    EXPECT_TRUE(intro->countdown->counting());
}

// The first lesson's hint never hides the rider at the start, on a phone held upright as on a wide window
// (where it stays at the top, in the middle).
TEST_F(FirstRideTest, TheFirstLessonsHintLeavesTheRiderInView) {
    struct Shape {
        int width, height;
    };
    for (Shape shape : {Shape{480, 800}, Shape{720, 1280}, Shape{1280, 720}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        game.reset();
        std::filesystem::remove_all(profile);
        HomeGameOptions options;
        options.width = shape.width;
        options.height = shape.height;
        StartGame(options);
        PastTheIntro();
        ASSERT_TRUE(LessonShown());
        Frames(1);
        // The rider's box on the screen: both wheels, and the rider's body with a head's height above it.
        const Camera* camera = Camera::Main(game->engine());
        auto* rider = dynamic_cast<PlayerManager*>(GameplayManager::Instance()->player.Get());
        ASSERT_TRUE(camera && rider && rider->player);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        auto take = [&](Vec3 at, float reach) {
            for (Vec2 corner : {Vec2{at.x - reach, at.y - reach}, Vec2{at.x + reach, at.y + reach}}) {
                const Vec2 p = camera->WorldToScreenPoint(corner);
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
                y1 = std::max(y1, p.y);
            }
        };
        for (Wheel* wheel : {bike()->wheel1.Get(), bike()->wheel2.Get()})
            take(wheel->object().position(), wheel->object().GetComponent<CircleCollider>()->radius);
        take(rider->player->object().position(), 0.6f);
        const UiBox hint = tutorial->hint->object().parent()->GetComponent<Rect>()->ScreenBox();
        const bool apart = hint.x + hint.w <= x0 || x1 <= hint.x || hint.y + hint.h <= y0 || y1 <= hint.y;
        EXPECT_TRUE(apart) << "hint " << hint.x << "," << hint.y << " " << hint.w << "x" << hint.h
                           << "; rider " << x0 << "," << y0 << " to " << x1 << "," << y1;
        EXPECT_GE(hint.x, 0.0f);
        EXPECT_LE(hint.x + hint.w, static_cast<float>(shape.width));
        if (shape.width > shape.height) {
            EXPECT_NEAR(hint.x + hint.w / 2.0f, shape.width / 2.0f, 1.0f)
                << "a wide window's hint stays centred";
        }
    }
}

TEST_F(FirstRideTest, TheBikeStandsOnTheGroundThroughTheCardAndDoesNotDropAtTheGo) {
    StartGame();
    Frames(1);
    ASSERT_TRUE(intro->card->activeInHierarchy());
    PhysicsWorld& world = *game->home().physics();
    const uint32_t ground = world.layers().GetMask({"Ground"});
    for (Wheel* wheel : {bike()->wheel1.Get(), bike()->wheel2.Get()}) {
        ASSERT_TRUE(wheel);
        const Vec3 centre = wheel->object().position();
        const float radius = wheel->object().GetComponent<CircleCollider>()->radius;
        auto hit = world.Raycast(Vec2{centre.x, centre.y}, Vec2{0.0f, -1.0f}, 5.0f, ground);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, radius, 0.02f) << wheel->object().name() << " rests on the ground";
    }
    const float standing = bike()->moto->position().y;
    PastTheIntro();
    Frames(10);
    EXPECT_NEAR(bike()->moto->position().y, standing, 0.05f) << "the bike rides off where it stood";
}

TEST_F(FirstRideTest, ANewPlayerIsTaughtTheGasTheLeanAndTheFlipOnMap1Once) {
    StartGame();
    PastTheIntro();
    ASSERT_EQ(tutorial->lesson(), RideTutorial::Lesson::Gas);
    ASSERT_TRUE(LessonShown());
    EXPECT_EQ(tutorial->hint->text, tutorial->gasHint);
    Frames(1);
    const Vec2 gas = Centre(tutorial->gasButton.Get());
    const Vec2 ring = Centre(tutorial->tutorial->tutorialBtn.Get());
    EXPECT_NEAR(ring.x, gas.x, 1.0f) << "the ring is on the gas button";
    EXPECT_NEAR(ring.y, gas.y, 1.0f);
    // A finger on the gas through the ring reaches the gas button.
    ui().OnPointerDown(1, gas);
    Frames(2);
    EXPECT_TRUE(bike()->addSpeed()) << "the ring lets the touch through";
    Frames(45);
    ASSERT_EQ(tutorial->lesson(), RideTutorial::Lesson::Lean);
    EXPECT_EQ(tutorial->hint->text, tutorial->leanHint);
    Frames(1);
    const Vec2 lean = Centre(tutorial->leanButton.Get());
    EXPECT_NEAR(Centre(tutorial->tutorial->tutorialBtn.Get()).x, lean.x, 1.0f)
        << "the ring moves to the lean";
    ui().OnPointerDown(2, lean);
    Frames(30);
    ui().OnPointerUp(2, lean);
    ASSERT_EQ(tutorial->lesson(), RideTutorial::Lesson::Flip);
    EXPECT_EQ(tutorial->hint->text, tutorial->flipHint);
    Frames(static_cast<int>(tutorial->flipSeconds * 40) + 5);
    EXPECT_EQ(tutorial->lesson(), RideTutorial::Lesson::None);
    EXPECT_FALSE(LessonShown());
    EXPECT_TRUE(HasKey(PrefKeys::TUTORIAL_DONE)) << "kept in the saved state";
    ui().OnPointerUp(1, gas);

    // Never again: the next ride of map 1 has its card and countdown, and no lesson.
    RxManager::clickPlayAgain.Publish(true);
    Frames(60);
    PastTheIntro();
    Frames(10);
    EXPECT_EQ(tutorial->lesson(), RideTutorial::Lesson::None);
    EXPECT_FALSE(LessonShown());
}

TEST_F(FirstRideTest, APlayerWhoHasGoneFurtherIsNotTaughtOnMap1) {
    {
        PreferenceStore prefs(profile.string());
        prefs.SetInt(PrefKeys::MAP, 6);
        prefs.Save();
    }
    StartGame();  // a returning player starts at home
    GameplayManager::Instance()->LoadMapAt(1);
    Frames(2);
    EXPECT_TRUE(intro->running()) << "the card and the count come all the same";
    PastTheIntro();
    Frames(10);
    EXPECT_EQ(tutorial->lesson(), RideTutorial::Lesson::None);
    EXPECT_FALSE(LessonShown());
}

// Leaving a ride while its count runs (the map list, home) must not leave the game standing still.
TEST_F(FirstRideTest, LeavingDuringTheCountdownLetsGameTimeRunAgain) {
    StartGame();
    Frames(100);
    ASSERT_TRUE(intro->countdown->counting());
    ASSERT_EQ(timeScale(), 0.0f);
    UIManager::Instance()->ShowMapPanel();
    Frames(2);
    EXPECT_FALSE(intro->countdown->counting());
    EXPECT_EQ(timeScale(), 1.0f);
}

}  // namespace
}  // namespace qv
