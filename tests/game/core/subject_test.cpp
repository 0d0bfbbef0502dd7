/*
 * Exercises Subject channels: the order of delivery, publishing, subscribing and disposing from
 * inside a handler, and how long a subscription lasts. The first tests use channels of their own.
 * The later ones use the shared channels of RxManager, which outlive a test, so a subscription
 * there must be ended by its handle, by a Subscriptions set emptied on disable, or by the object
 * it was bound to with AddTo. The subscriber counts show whether a handler is really gone or
 * merely silent.
 */
#include "game/core/subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "game/core/rx_manager.h"
#include "game/core/subscriptions.h"

namespace qv {
namespace {

TEST(SubjectTest, DeliversToCurrentSubscribersInSubscriptionOrderAndReplaysNothing) {
    Subject<int> channel;
    std::vector<std::string> heard;
    channel.Publish(1);  // nobody listens: lost
    auto a = channel.Subscribe([&](int v) { heard.push_back("a" + std::to_string(v)); });
    auto b = channel.Subscribe([&](int v) { heard.push_back("b" + std::to_string(v)); });
    // A handler may leave out the value: this one is called for both 2 and 3 and records the same
    // "c" each time.
    auto c = channel.Subscribe([&] { heard.push_back("c"); });
    channel.Publish(2);
    b.Dispose();
    channel.Publish(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"a2", "b2", "c", "a3", "c"}));
    EXPECT_EQ(channel.subscriberCount(), 2u);
}

// A handler publishing on another channel finishes that delivery before its own channel moves on — the
// order the finish line relies on (stopTime → checkStar → showStar).
TEST(SubjectTest, NestedPublishesCompleteInsideTheOuterDelivery) {
    Subject<bool> stop;
    Subject<float> star;
    std::vector<std::string> heard;
    auto s1 = stop.Subscribe([&] {
        heard.push_back("stop.first");
        star.Publish(12.5f);
    });
    auto s2 = stop.Subscribe([&] { heard.push_back("stop.second"); });
    auto t1 = star.Subscribe([&](float t) {
        heard.push_back("star " + std::to_string(static_cast<int>(t * 10)));
        // 12.5 is above 10, so 1.0 is published from inside the handler; 1.0 is not, which ends
        // the recursion. Both are recorded, as 125 and 10, before stop.second gets its turn.
        if (t > 10) star.Publish(1.0f);  // the same channel, nested
    });
    stop.Publish(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"stop.first", "star 125", "star 10", "stop.second"}));
}

TEST(SubjectTest, DisposeAndSubscribeDuringDeliveryTakeEffectSafely) {
    Subject<int> channel;
    std::vector<std::string> heard;
    // Declared ahead of the handlers because the first one captures them by reference; they are
    // filled in before or during the first Publish.
    Disposable second, late;
    auto first = channel.Subscribe([&](int v) {
        heard.push_back("first" + std::to_string(v));
        if (v == 1) {
            // `second` comes later in the running delivery, so disposing it now keeps it from
            // hearing even this 1. `late` joins during the same delivery and hears nothing until
            // 2.
            second.Dispose();
            late = channel.Subscribe([&](int w) { heard.push_back("late" + std::to_string(w)); });
        }
    });
    second = channel.Subscribe([&](int v) { heard.push_back("second" + std::to_string(v)); });
    Disposable self;
    // The handle is declared on its own line so that the handler can capture it, and it is
    // assigned before anything is published.
    self = channel.Subscribe([&](int v) {
        heard.push_back("self" + std::to_string(v));
        self.Dispose();  // disposing the handler that is running
    });
    channel.Publish(1);
    channel.Publish(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first1", "self1", "first2", "late2"}));
    // The two left are `first` and `late`.
    EXPECT_EQ(channel.subscriberCount(), 2u);
}

TEST(SubjectTest, HandlesAreSafeToDisposeTwiceAndAfterTheChannelIsGone) {
    int calls = 0;
    Disposable handle, copy;
    {
        Subject<bool> channel;
        handle = channel.Subscribe([&] { ++calls; });
        // A copy stands for the same subscription, so disposing the copy silences the handler that
        // was subscribed through `handle`.
        copy = handle;
        copy.Dispose();
        copy.Dispose();
        channel.Publish(true);
        EXPECT_EQ(calls, 0);
        // Subscribes again so that the handle is still live when the channel goes out of scope;
        // the Dispose below then acts on a channel that no longer exists.
        handle = channel.Subscribe([&] { ++calls; });
    }
    handle.Dispose();
    EXPECT_TRUE(handle.disposed());
}

// --- lifetimes -------------------------------------------------------------------------------------------

// A screen-like component that listens only while it is shown.
struct CoinLabel : Component {
    std::vector<int> shown;
    Subscriptions subscriptions;
    void OnEnabled() override {
        // Each enabling adds a new subscription, so OnDisabled has to drop the old one; otherwise
        // a screen shown twice would record every amount twice.
        subscriptions.Add(RxManager::updateMoney.Subscribe([this](int coins) { shown.push_back(coins); }));
    }
    void OnDisabled() override { subscriptions.DisposeAll(); }
};

// A per-ride object that listens for its whole life.
struct CrashListener : Component {
    int crashes = 0;
    void OnCreated() override {
        // The handler captures `this`, so it must not outlive the component. Binding it to the
        // object ensures that without keeping the handle.
        RxManager::playerDie.Subscribe([this] { ++crashes; }).AddTo(object());
    }
};

class LifetimeTest : public ::testing::Test {
  protected:
    Engine engine;
    // Must stay below `engine`, since members are initialised in the order they are declared.
    Scene& scene = engine.CreateScene("Home");
};

TEST_F(LifetimeTest, ObjectLifetimeEndsWithTheObjectAndANewOneHearsEachEventOnce) {
    Object* rider = scene.CreateObject("rider");
    auto* old = rider->AddComponent<CrashListener>();
    RxManager::playerDie.Publish(true);
    EXPECT_EQ(old->crashes, 1);

    rider->SetActive(false);  // deactivation does not end an object subscription
    RxManager::playerDie.Publish(true);
    EXPECT_EQ(old->crashes, 2);

    scene.Destroy(*rider);
    engine.Frame(0.025f);  // destroyed at the end of the frame
    auto* fresh = scene.CreateObject("rider")->AddComponent<CrashListener>();
    RxManager::playerDie.Publish(true);
    EXPECT_EQ(fresh->crashes, 1);
    // `old` points to a destroyed component by now and cannot be asked, so the channel's count
    // shows that its handler is gone.
    EXPECT_EQ(RxManager::playerDie.subscriberCount(), 1u);
}

TEST_F(LifetimeTest, EnabledLifetimeFollowsTheScreenBeingShownAndHidden) {
    Object* screen = scene.CreateObject("coins");
    auto* label = screen->AddComponent<CoinLabel>();
    RxManager::updateMoney.Publish(10);
    screen->SetActive(false);
    RxManager::updateMoney.Publish(20);
    screen->SetActive(true);
    RxManager::updateMoney.Publish(30);
    label->SetEnabled(false);
    RxManager::updateMoney.Publish(40);
    EXPECT_EQ(label->shown, (std::vector<int>{10, 30}));
    label->SetEnabled(true);
    // The label is enabled at this point, so its subscription is live and has to end during the
    // call itself, with no frame run afterwards.
    scene.DestroyImmediate(*screen);
    EXPECT_EQ(RxManager::updateMoney.subscriberCount(), 0u);
}

TEST_F(LifetimeTest, SubscriptionBoundToAnObjectThatNeverBecameActiveEndsWithIt) {
    Object* hidden = scene.CreateObject("hidden");
    hidden->SetActive(false);
    int calls = 0;
    // The object is already inactive when the subscription is bound to it, yet the first publish
    // is heard. The second comes after the object's destruction and is not, so `calls` stays at 1.
    RxManager::resetTime.Subscribe([&] { ++calls; }).AddTo(*hidden);
    RxManager::resetTime.Publish(true);
    scene.Destroy(*hidden);
    engine.Frame(0.025f);
    RxManager::resetTime.Publish(true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(RxManager::resetTime.subscriberCount(), 0u);
}

TEST(ProgramLifetimeTest, ADroppedHandleKeepsListening) {
    int calls = 0;
    Disposable kept;
    {
        Disposable dropped = RxManager::addCoin.Subscribe([&](int coins) { calls += coins; });
        // The copy is taken only so that the subscription can be ended later. It must be, because
        // the handler refers to the local `calls`.
        kept = dropped;
    }
    RxManager::addCoin.Publish(5);
    EXPECT_EQ(calls, 5);
    kept.Dispose();  // the test cleans up after itself: the channel outlives it
}

}  // namespace
}  // namespace qv
