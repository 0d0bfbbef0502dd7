/*
 * Pins down the order in which component callbacks run as objects are adopted, activated, stepped,
 * moved and destroyed. Probes append labelled entries to one global list, and tests compare it
 * with the exact sequence, so a missing or extra call fails as well. Created and enabled run as a
 * tree becomes active in a scene, while started, fixed and frame come from Engine::Frame. The list
 * outlives each test, so it is cleared in SetUp and again between stages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"

namespace qv {
namespace {

std::vector<std::string> gCalls;

struct Probe : Component {
    std::string label;
    explicit Probe(std::string l = "") : label(std::move(l)) {}
    void OnCreated() override { gCalls.push_back(label + ".created"); }
    void OnEnabled() override { gCalls.push_back(label + ".enabled"); }
    void OnStarted() override { gCalls.push_back(label + ".started"); }
    void FixedStep() override { gCalls.push_back(label + ".fixed"); }
    void Frame() override { gCalls.push_back(label + ".frame"); }
    void OnDisabled() override { gCalls.push_back(label + ".disabled"); }
    void OnDestroyed() override { gCalls.push_back(label + ".destroyed"); }
};

// Building a node logs nothing; its callbacks wait until a scene adopts the tree.
std::unique_ptr<Object> Node(const std::string& name) {
    auto o = std::make_unique<Object>(name, nullptr);
    o->AttachComponent(std::make_unique<Probe>(name), false);
    return o;
}

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { gCalls.clear(); }
    Engine engine;
    Scene& scene = engine.CreateScene("Home");
};

TEST_F(LifecycleTest, TreeIsCreatedWholeThenEnabledThenStartedBeforeItsFirstStep) {
    auto root = Node("a");
    Object* b = root->AddChild(Node("b"));
    b->AddChild(Node("c"));
    scene.Adopt(std::move(root));
    // Each phase covers the whole tree, parents first, before the next begins, so c has had its
    // created call by the time a is enabled.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.created", "b.created", "c.created", "a.enabled",
                                                "b.enabled", "c.enabled"}));
    gCalls.clear();
    engine.Frame(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.started", "b.started", "c.started", "a.fixed", "b.fixed",
                                                "c.fixed", "a.frame", "b.frame", "c.frame"}));
}

// Changes made by a callback reach the next phase, in tree order, and never the phase under way: what is
// destroyed or disabled is skipped at once, what is added or enabled starts before the next phase calls it.
TEST_F(LifecycleTest, ChangesMadeDuringAPhaseReachTheNextPhaseInTreeOrder) {
    struct Meddler : Component {
        std::function<void()> act;
        void FixedStep() override {
            gCalls.push_back("m.fixed");
            // Moving the function out first makes it run once. A moved-from std::function holds an
            // unspecified value, so act is then set to null for the steps that follow.
            if (auto once = std::move(act)) once();
            act = nullptr;
        }
    };
    Object* m = scene.CreateObject("m");
    auto* meddler = m->AddComponent<Meddler>();
    Object* gone = scene.Adopt(Node("gone"));
    Object* off = scene.Adopt(Node("off"));
    Object* later = scene.Adopt(Node("later"));
    // Disabled before any frame has run, so it has been enabled but not started; its started call
    // is still owed when the lambda enables it.
    later->GetComponent<Probe>()->SetEnabled(false);
    Object* moved = scene.Adopt(Node("moved"));
    engine.Frame(0.02f);
    gCalls.clear();

    meddler->act = [&] {
        scene.DestroyImmediate(*gone);
        off->GetComponent<Probe>()->SetEnabled(false);
        later->GetComponent<Probe>()->SetEnabled(true);
        moved->SetParent(m);  // first in tree order now
        scene.Adopt(Node("new"));
    };
    engine.Frame(0.02f);
    // m steps first, so its changes land mid-phase. gone and off log at once and lose their step.
    // moved had already started, so it still steps, while later and new wait, start, and get only
    // the frame phase. As a child of m, moved now comes ahead of later.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"m.fixed", "gone.disabled", "gone.destroyed", "off.disabled",
                                                "later.enabled", "new.created", "new.enabled", "moved.fixed",
                                                "later.started", "new.started", "moved.frame", "later.frame",
                                                "new.frame"}));
    gCalls.clear();
    engine.Frame(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"m.fixed", "moved.fixed", "later.fixed", "new.fixed",
                                                "moved.frame", "later.frame", "new.frame"}));
}

TEST_F(LifecycleTest, InactiveBranchWaitsForActivationAndDeactivationFollowsTheHierarchy) {
    auto root = Node("a");
    Object* b = root->AddChild(Node("b"));
    b->AddChild(Node("c"));
    // Set while the tree is detached, so adoption passes over b and c entirely; even created waits
    // for the first activation.
    b->SetActive(false);
    Object* a = scene.Adopt(std::move(root));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.created", "a.enabled"}));
    gCalls.clear();
    b->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b.created", "c.created", "b.enabled", "c.enabled"}));
    gCalls.clear();
    a->SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.disabled", "b.disabled", "c.disabled"}));
    gCalls.clear();
    engine.Frame(0.02f);
    EXPECT_TRUE(gCalls.empty()) << "nothing inactive starts or steps";
    a->SetActive(true);
    gCalls.clear();
    engine.Frame(0.02f);
    // No frame ran while a was active, so its start is still owed and comes before any step.
    EXPECT_EQ(gCalls.front(), "a.started");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameUnlessImmediate) {
    Object* a = scene.Adopt(Node("a"));
    Object* b = scene.Adopt(Node("b"));
    // A Ref turns false once its object is destroyed, so it can be tested after the frame, when
    // the plain pointer a must not be followed.
    Ref<Object> ra = a->ref(), rb = b->ref();
    scene.Destroy(*a);
    EXPECT_TRUE(ra) << "still there until the frame ends";
    gCalls.clear();
    engine.Frame(0.02f);
    EXPECT_FALSE(ra);
    EXPECT_EQ(gCalls.back(), "a.destroyed");
    EXPECT_EQ(scene.Find("a"), nullptr);
    scene.DestroyImmediate(*b);
    EXPECT_FALSE(rb);
    EXPECT_TRUE(scene.roots().empty());
}

TEST_F(LifecycleTest, ComponentDisableAndEnableRunsTheCallbacksOnce) {
    Object* a = scene.Adopt(Node("a"));
    auto* probe = a->GetComponent<Probe>();
    gCalls.clear();
    probe->SetEnabled(false);
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.disabled", "a.enabled"}));
}

// A component that hides its own object as it is enabled (a button with nothing to offer): the components
// after it on that object are not enabled on an inactive object.
struct HidesItself : Probe {
    using Probe::Probe;
    void OnEnabled() override {
        // Logs before hiding, because SetActive(false) runs OnDisabled inside this call and the
        // two entries would otherwise swap.
        Probe::OnEnabled();
        object().SetActive(false);
    }
};

TEST_F(LifecycleTest, ComponentHidingItsObjectWhileEnabledStopsTheRestBeingEnabled) {
    auto built = std::make_unique<Object>("button", nullptr);
    built->AttachComponent(std::make_unique<HidesItself>("hider"), false);
    built->AttachComponent(std::make_unique<Probe>("after"), false);
    Object* button = scene.Adopt(std::move(built));
    engine.RunFrames(1);
    // The second component is created, since creation precedes enabling, but it is neither enabled
    // nor disabled: the walk stops once the hider has made the object inactive.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"hider.created", "after.created", "hider.enabled",
                                                "hider.disabled"}));
    for (auto& c : button->components()) EXPECT_FALSE(c->isActiveAndEnabled());
    gCalls.clear();
    button->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"hider.enabled", "hider.disabled"}));
}

TEST_F(LifecycleTest, ObjectsMoveBetweenScenesAndAreFoundByTypeAndName) {
    Scene& other = engine.CreateScene("PlayerSimulatorRuntime");
    Object* a = scene.Adopt(Node("a"));
    a->SetLocalPosition({1, 2, 0});
    // The object itself moves, so the pointer stays valid and lookups by name and type follow it
    // to the other scene.
    scene.MoveToScene(*a, other);
    EXPECT_EQ(&a->scene(), &other);
    EXPECT_EQ(scene.Find("a"), nullptr);
    EXPECT_EQ(other.Find("a"), a);
    EXPECT_EQ(other.FindComponents<Probe>().size(), 1u);
    EXPECT_EQ(engine.FindScene("PlayerSimulatorRuntime"), &other);
    EXPECT_EQ(a->position(), Vec3(1, 2, 0));
}

TEST_F(LifecycleTest, ChildWorldPoseComposesParentRotationAndScale) {
    Object* parent = scene.CreateObject("parent");
    Object* child = scene.CreateObject("child", parent);
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    child->SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then offset: (1, 0) doubles to (2, 0), turns 90 degrees to (0, 2) and
    // moves by (10, 0) to (10, 2).
    EXPECT_NEAR(child->position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(child->position().y, 2.0f, 1e-5f);
    child->SetPosition({10, 4, 0});
    // The world position is taken back through the parent: (10, 4) less (10, 0) is (0, 4), turned
    // back is (4, 0), and halved is (2, 0).
    EXPECT_NEAR(child->local().position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(child->local().position.y, 0.0f, 1e-5f);
    EXPECT_EQ(scene.Find("parent/child"), child);
}

}  // namespace
}  // namespace qv
