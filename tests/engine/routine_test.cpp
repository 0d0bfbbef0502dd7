/*
 * Drives coroutine routines by stepping an engine by hand in frames of 0.025 s. The routines push
 * a line to the shared log around each suspension, so its contents show how far a routine got and
 * in which frame. A fresh fixture per test starts with an empty log and no routines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"

namespace qv {
namespace {

struct Runner : Component {};

class RoutineTest : public ::testing::Test {
  public:
    Engine engine;
    // Each initialiser uses the member above it, so these four declarations must stay in this
    // order.
    Scene& scene = engine.CreateScene("Home");
    Object* object = scene.CreateObject("runner");
    Runner* runner = object->AddComponent<Runner>();
    std::vector<std::string> log;

    Routine Waits(float seconds) {
        log.push_back("begin");
        co_await WaitSeconds{seconds};
        log.push_back("after game wait");
        co_await WaitRealSeconds{seconds};
        log.push_back("after real wait");
    }
    Routine Inner() {
        log.push_back("inner");
        co_await WaitFrame{};
        log.push_back("inner done");
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer done");
        co_await WaitEndOfFrame{};
        log.push_back("end of frame");
    }
};

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZeroButRealSecondsRun) {
    runner->StartRoutine(Waits(0.1f));
    EXPECT_EQ(log, std::vector<std::string>{"begin"}) << "runs to its first wait at once";
    engine.time().timeScale = 0.0f;
    // Twenty frames are 0.5 s of real time, five times the wait, so a wait that ignored the time
    // scale would have ended here.
    for (int i = 0; i < 20; ++i) engine.Frame(0.025f);
    EXPECT_EQ(log.size(), 1u) << "game time does not move at time scale 0";
    engine.time().timeScale = 1.0f;
    for (int i = 0; i < 3; ++i) engine.Frame(0.025f);
    EXPECT_EQ(log.size(), 1u) << "0.075 s is not 0.1 s";
    engine.Frame(0.025f);
    EXPECT_EQ(log.back(), "after game wait");
    engine.time().timeScale = 0.0f;
    // The second wait starts in the frame that ended the first. Four more frames give it 0.1 s of
    // real time while game time stands still.
    for (int i = 0; i < 4; ++i) engine.Frame(0.025f);
    EXPECT_EQ(log.back(), "after real wait");
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutinesFramesAndEndOfFrame) {
    runner->StartRoutine(Outer());
    EXPECT_EQ(log, std::vector<std::string>{"inner"});
    engine.Frame(0.025f);
    // One frame carries the whole chain: Inner resumes and finishes, Outer goes on in the same
    // frame, and its end-of-frame wait is met before Frame returns.
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner done", "outer done", "end of frame"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectCancels) {
    runner->StartRoutine(Waits(0.05f));
    object->SetActive(false);
    EXPECT_EQ(engine.routineCount(), 0u);
    object->SetActive(true);
    runner->StartRoutine(Waits(0.05f));
    scene.Destroy(*object);
    for (int i = 0; i < 10; ++i) engine.Frame(0.025f);
    // Ten frames are 0.25 s, well past both 0.05 s waits. Two lines mean that reactivating the
    // object did not revive the first routine.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "begin"}));
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnObject) {
    // The test comes in as a parameter because a coroutine keeps its parameters in its own frame,
    // while captures stay in the lambda object and would dangle if that went first.
    auto selfStop = [](RoutineTest* t) -> Routine {
        co_await WaitFrame{};
        t->object->SetActive(false);
        t->log.push_back("still running until it suspends");
        co_await WaitFrame{};
        t->log.push_back("never");
    };
    runner->StartRoutine(selfStop(this));
    for (int i = 0; i < 4; ++i) engine.Frame(0.025f);
    EXPECT_EQ(log, std::vector<std::string>{"still running until it suspends"});
    EXPECT_EQ(engine.routineCount(), 0u);
}

}  // namespace
}  // namespace qv
