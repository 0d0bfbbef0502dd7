/*
 * Runs physics through scenes and components: trigger and collision delivery, body motion, joints,
 * overlap and ray queries, shape splitting, and the layer table with its JSON form. Helpers add a
 * ground slab or balls to a scene with its own world, and Recorder components count the callbacks
 * their objects get. Tests advance a world by calling Step directly, so the number of steps is
 * exact and end-of-frame work waits until a test runs a frame. The layer tests at the end need no
 * scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/chain_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigidbody.h"

namespace qv {
namespace {

constexpr float kStep = 0.02f;

// Counts every physics callback its object receives.
struct Recorder : Component {
    // Both sides of a contact are told, so recorders on two objects that touch only each other end
    // with equal counts. lastOtherTag keeps the latest enter and is not cleared on exit.
    int triggerEnter = 0, triggerExit = 0, collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    std::string lastOtherTag;
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnter;
        lastOtherTag = other.object().tag();
    }
    void OnTriggerExit(Collider&) override { ++triggerExit; }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        lastOtherTag = c.collider->object().tag();
    }
    void OnCollisionStay(const Collision&) override { ++collisionStay; }
    void OnCollisionExit(const Collision&) override { ++collisionExit; }
};

// Destroys its own object (immediately) on the first collision.
struct SelfDestroyer : Component {
    // Runs while the world is still handing out this step's contacts, so the delivery has to cope
    // with the object and its body going away under it.
    void OnCollisionEnter(const Collision&) override { scene().DestroyImmediate(object()); }
    void OnCollisionStay(const Collision&) override { scene().DestroyImmediate(object()); }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStderr(false);
        PhysicsLayers layers;
        layers.SetName(8, "Ground");
        layers.SetName(9, "Player");
        layers.SetName(12, "Ghost");
        layers.SetCollision(12, 8, false);
        world().SetLayers(layers);
    }
    PhysicsWorld& world() { return *scene.physics(); }

    Object* Ground(Scene& s, int layer = 8) {
        Object* g = s.CreateObject("ground");
        g->SetLayer(layer);
        g->SetTag("Ground");
        auto* box = g->AddComponent<BoxCollider>();
        // The slab is centred on the origin, so its top is at y = 0.5 and a ball of radius 0.5
        // rests with its centre near y = 1. With no Rigidbody added, it stays put as a static
        // body.
        box->SetSize({40, 1});
        return g;
    }
    Object* Ball(Scene& s, Vec2 at, int layer = 9, float radius = 0.5f) {
        // Assembled outside any scene and adopted last, so position, layer and radius are set by
        // the time the scene takes it in. Colliders on objects already in a scene are changed
        // through setters such as SetSize instead.
        auto o = std::make_unique<Object>("ball", nullptr);
        o->SetLocalPosition({at.x, at.y});
        o->SetLayer(layer);
        o->SetTag("Player");
        o->AddComponent<Rigidbody>();
        o->AddComponent<CircleCollider>()->radius = radius;
        o->AddComponent<Recorder>();
        return s.Adopt(std::move(o));
    }
    void Steps(int n, PhysicsWorld& w) {
        for (int i = 0; i < n; ++i) w.Step(kStep);
    }

    Engine engine;
    Scene& scene = engine.CreateScene("Home", true);
};

TEST_F(PhysicsTest, TriggerEntersOnceAndCollisionStaysEveryStepFilteredByLayer) {
    Object* ground = Ground(scene);
    auto* groundRecorder = ground->AddComponent<Recorder>();
    // A trigger zone the ball falls through on its way down.
    Object* zone = scene.CreateObject("zone");
    zone->SetPosition({0, 3});
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->SetTrigger(true);
    auto* zoneRecorder = zone->AddComponent<Recorder>();

    Object* ball = Ball(scene, {0, 4});
    Object* ghost = Ball(scene, {5, 4}, 12);  // on a layer the matrix keeps away from the ground
    Steps(150, world());

    auto* r = ball->GetComponent<Recorder>();
    EXPECT_EQ(zoneRecorder->triggerEnter, 1);
    EXPECT_EQ(zoneRecorder->triggerExit, 1);
    EXPECT_EQ(zoneRecorder->lastOtherTag, "Player");
    EXPECT_EQ(r->triggerEnter, 1);
    EXPECT_EQ(r->collisionEnter, 1);
    EXPECT_EQ(r->lastOtherTag, "Ground");
    EXPECT_EQ(groundRecorder->collisionEnter, 1);
    // Resting on the ground: a stay report every step since the landing.
    int before = r->collisionStay;
    Steps(10, world());
    // Ten steps add exactly ten, so a ball at rest keeps being reported even though nothing about
    // the contact changes.
    EXPECT_EQ(r->collisionStay, before + 10);
    EXPECT_EQ(groundRecorder->collisionStay, r->collisionStay);

    auto* g = ghost->GetComponent<Recorder>();
    EXPECT_EQ(g->collisionEnter + g->collisionStay + g->triggerEnter, 0);
    // The slab reaches x = 20, so at x = 5 the ghost must have gone through it rather than past
    // its end.
    EXPECT_LT(ghost->position().y, -5.0f);  // fell through the ground
}

TEST_F(PhysicsTest, TwoWorldsStepIndependently) {
    Scene& other = engine.CreateScene("PlayerSimulatorRuntime", true);
    Object* a = Ball(scene, {0, 10});
    Object* b = Ball(other, {0, 10});
    Steps(10, world());
    EXPECT_LT(a->position().y, 10.0f);
    EXPECT_FLOAT_EQ(b->position().y, 10.0f);
    EXPECT_FLOAT_EQ(b->GetComponent<Rigidbody>()->velocity().y, 0.0f);
    // Eight half steps cover the time of four whole ones.
    for (int i = 0; i < 8; ++i) other.physics()->Step(kStep * 0.5f);
    EXPECT_LT(b->position().y, 10.0f);
    // b has had 8 x 0.01 = 0.08 s of falling against 10 x 0.02 = 0.2 s for a, so it is below 10
    // but still above a.
    EXPECT_GT(b->position().y, a->position().y);
}

TEST_F(PhysicsTest, ObjectMovedToAnotherSceneKeepsItsMotion) {
    Scene& rider = engine.CreateScene("PlayerSimulatorRuntime", true);
    Object* ball = Ball(rider, {0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity({3, 4});
    rb->SetAngularVelocity(90);
    Steps(1, *rider.physics());
    Vec2 v = rb->velocity();
    float w = rb->angularVelocity();
    Vec2 p = rb->position();
    rider.MoveToScene(*ball, scene);
    EXPECT_EQ(rb->world(), &world());
    // The body leaves one world and appears in the other, while the Rigidbody component and its
    // single collider stay attached. A body left behind would show up in these counts.
    EXPECT_EQ(rider.physics()->bodyCount(), 0);
    EXPECT_EQ(world().bodyCount(), 1);
    EXPECT_FLOAT_EQ(rb->velocity().x, v.x);
    EXPECT_FLOAT_EQ(rb->velocity().y, v.y);
    EXPECT_FLOAT_EQ(rb->angularVelocity(), w);
    EXPECT_FLOAT_EQ(rb->position().x, p.x);
    EXPECT_EQ(rb->colliders().size(), 1u);
    Steps(1, world());
    EXPECT_GT(rb->position().x, p.x);
}

TEST_F(PhysicsTest, HingeMotorTurnsAWheel) {
    auto frame = std::make_unique<Object>("frame", nullptr);
    frame->SetLocalPosition({0, 5});
    auto* frameBody = frame->AddComponent<Rigidbody>();
    frameBody->bodyType = RigidbodyType::Static;
    frame->AddComponent<BoxCollider>()->size = {2, 0.5f};
    Object* f = scene.Adopt(std::move(frame));

    auto wheel = std::make_unique<Object>("wheel", nullptr);
    wheel->SetLocalPosition({1, 5});
    auto* wheelBody = wheel->AddComponent<Rigidbody>();
    wheel->AddComponent<CircleCollider>()->radius = 0.4f;
    Object* w = scene.Adopt(std::move(wheel));

    auto* hinge = f->AddComponent<HingeJoint>();
    // Local to the frame: (0, 5) plus (1, 0) gives (1, 5), the centre of the wheel, so it turns
    // about its own middle.
    hinge->anchor = {1, 0};
    hinge->connectedBody = wheelBody->refAs<Rigidbody>();
    hinge->useMotor = true;
    hinge->motor = {-360.0f, 1000.0f};  // clockwise: forward for a bike facing right
    // The fields above were written after the component was added to an object already in the
    // scene, so the joint is built again from them.
    hinge->Rebuild();
    ASSERT_TRUE(hinge->isBuilt());
    Steps(50, world());
    EXPECT_NEAR(wheelBody->angularVelocity(), -360.0f, 1.0f);
    EXPECT_NEAR(hinge->jointSpeed(), -360.0f, 1.0f);
    // A second at -360 degrees per second is nearly a full turn, and -300 leaves room for spinning
    // up. The angle must accumulate, since a value wrapped at 180 could not get this low.
    EXPECT_LT(wheelBody->rotation(), -300.0f);
    EXPECT_NEAR(w->position().x, 1.0f, 1e-3f);  // held on the axle
    EXPECT_NEAR(w->position().y, 5.0f, 1e-2f);
}

TEST_F(PhysicsTest, BodyDestroyedInsideACallbackDoesNotBreakTheDelivery) {
    Object* ground = Ground(scene);
    auto* groundRecorder = ground->AddComponent<Recorder>();
    std::vector<Object*> balls;
    for (int i = 0; i < 5; ++i) {
        // Centres fall at x = -3, -1.5, 0, 1.5 and 3, leaving gaps of 0.5 between balls of radius
        // 0.5, so each one touches only the ground.
        Object* b = Ball(scene, {i * 1.5f - 3.0f, 1.0f});
        balls.push_back(b);
    }
    balls[1]->AddComponent<SelfDestroyer>();
    balls[3]->AddComponent<SelfDestroyer>();
    Steps(60, world());
    // Destroyed objects can still be read here, because their memory is released at the end of an
    // engine frame and Steps runs none.
    EXPECT_TRUE(balls[1]->isDestroyed());
    EXPECT_TRUE(balls[3]->isDestroyed());
    EXPECT_EQ(world().bodyCount(), 4);             // the ground's static body and three balls
    EXPECT_EQ(groundRecorder->collisionEnter, 5);  // every ball landed; the two then went
    EXPECT_EQ(balls[0]->GetComponent<Recorder>()->collisionEnter, 1);
    engine.Frame(0.0f);  // deferred memory release at the end of the frame
}

TEST_F(PhysicsTest, OverlapCircleTestsShapesAndLayerMask) {
    Ground(scene);
    Object* a = Ball(scene, {0, 3});
    Ball(scene, {3, 3}, 12);
    // A box turned 45 degrees: its AABB reaches the query circle, its shape does not.
    Object* diamond = scene.CreateObject("diamond");
    diamond->SetPosition({-3.0f, 3.0f});
    diamond->SetAngle(45);
    diamond->AddComponent<BoxCollider>()->SetSize({2, 2});

    // The corner of the diamond reaches x = -3 + 1.41 = -1.59, past the circle's left edge at
    // -1.65, so the bounding boxes overlap. At y = 3.9 the slanted side has fallen back and is
    // about 0.8 from the circle's centre, more than the radius of 0.3.
    auto hits = world().OverlapCircle({-1.35f, 3.9f}, 0.3f);
    EXPECT_TRUE(hits.empty());
    hits = world().OverlapCircle({0, 3}, 0.2f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits[0]->object(), a);
    // Both balls are centred 1.5 from the query's centre and within reach. The slab's top is 2.5
    // below and the diamond's corner about 3.1 away, both beyond the radius of 2.
    hits = world().OverlapCircle({1.5f, 3}, 2.0f);
    EXPECT_EQ(hits.size(), 2u);
    hits = world().OverlapCircle({1.5f, 3}, 2.0f, 1u << 12);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->object().layer(), 12);
    // The ball at (0, 3) is in the ray's path but on layer 9, which the mask leaves out, so the
    // hit is the slab's top: 10 - 0.5 = 9.5.
    auto ray = world().Raycast({0, 10}, {0, -1}, 20, 1u << 8);
    ASSERT_TRUE(ray.has_value());
    EXPECT_NEAR(ray->point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(ray->distance, 9.5f, 1e-4f);
}

TEST_F(PhysicsTest, ConcavePolygonIsSplitIntoConvexPieces) {
    std::vector<std::vector<Vec2>> pieces;
    std::vector<Vec2> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    ASSERT_TRUE(PolygonCollider::Decompose(l, 8, pieces));
    EXPECT_GE(pieces.size(), 2u);
    // The edges (0, 0)-(1, 1) and (1, 0)-(0, 1) cross at (0.5, 0.5), and an outline that crosses
    // itself is refused.
    std::vector<Vec2> bow{{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    EXPECT_FALSE(PolygonCollider::Decompose(bow, 8, pieces));
    Object* o = scene.CreateObject("l");
    o->AddComponent<PolygonCollider>()->SetPoints(l);
    auto* poly = o->GetComponent<PolygonCollider>();
    EXPECT_GE(poly->fixtureCount(), 2);
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    // In the notch of the L: inside its 2 by 2 bounding box but outside the shape itself.
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
}

TEST_F(PhysicsTest, ChainTerrainAuthoredLeftToRightHoldsWhatIsAbove) {
    Object* t = scene.CreateObject("terrain");
    t->AddComponent<ChainCollider>()->SetPoints({{-20, 0}, {0, -1}, {20, 0}});
    Object* ball = Ball(scene, {0, 2});
    Steps(100, world());
    EXPECT_GT(ball->position().y, -1.0f);
    // The low point joins two segments, yet both belong to one collider, so the landing counts as
    // one enter.
    EXPECT_EQ(ball->GetComponent<Recorder>()->collisionEnter, 1);
}

TEST_F(PhysicsTest, StaysReachListenersAddedLaterAndComeOncePerPair) {
    Ground(scene);
    // Lands with nothing listening; a recorder added while it rests hears stays from the next step on.
    auto quiet = std::make_unique<Object>("quiet", nullptr);
    quiet->SetLocalPosition({-5, 1});
    quiet->AddComponent<Rigidbody>();
    quiet->AddComponent<CircleCollider>();
    Object* q = scene.Adopt(std::move(quiet));
    // The body's object listens, its collider sits on a child.
    auto parent = std::make_unique<Object>("frame", nullptr);
    parent->SetLocalPosition({5, 1});
    parent->AddComponent<Rigidbody>();
    auto* frameRecorder = parent->AddComponent<Recorder>();
    auto child = std::make_unique<Object>("wheel", nullptr);
    child->AddComponent<CircleCollider>();
    parent->AddChild(std::move(child));
    scene.Adopt(std::move(parent));
    // A box across a vertex of a chain touches two of its segments.
    Object* chain = scene.CreateObject("chain");
    chain->SetPosition({30, 0});
    chain->AddComponent<ChainCollider>()->SetPoints({{-4, 0}, {0, 0}, {4, 0}});
    auto box = std::make_unique<Object>("box", nullptr);
    box->SetLocalPosition({30, 1});
    box->AddComponent<Rigidbody>();
    box->AddComponent<BoxCollider>()->size = {2, 1};
    auto* boxRecorder = box->AddComponent<Recorder>();
    scene.Adopt(std::move(box));
    Steps(100, world());

    auto* late = q->AddComponent<Recorder>();
    EXPECT_EQ(late->collisionStay, 0);
    int frameBefore = frameRecorder->collisionStay, boxBefore = boxRecorder->collisionStay;
    Steps(3, world());
    EXPECT_EQ(late->collisionStay, 3);
    EXPECT_EQ(frameRecorder->collisionStay, frameBefore + 3);
    EXPECT_EQ(frameRecorder->collisionEnter, 1);
    EXPECT_EQ(boxRecorder->collisionStay, boxBefore + 3);
    // The other two contacts are the quiet ball and the wheel, each on the ground.
    EXPECT_EQ(world().contactCount(), 4);  // two of them between the box and the chain, one per segment
}

TEST_F(PhysicsTest, ScriptMoveTeleportsTheBody) {
    Object* ball = Ball(scene, {0, 0});
    ball->GetComponent<Rigidbody>()->SetVelocity({1, 0});
    Steps(1, world());
    ball->SetPosition({10, 10});
    Steps(1, world());
    // The jump keeps the velocity: one step at 1 per second adds 0.02 to x, while the tolerance on
    // y takes in gravity's pull.
    EXPECT_NEAR(ball->position().x, 10.0f + 1.0f * kStep, 1e-3f);
    EXPECT_NEAR(ball->position().y, 10.0f, 0.05f);
}

struct LayerCase {
    const char* name;
    const char* json;
    const char* place;
};

class LayerDocumentTest : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerDocumentTest, BadDocumentNamesThePlace) {
    ReadContext ctx("data/physics/layers.json");
    auto layers = PhysicsLayers::FromJson(Json::parse(GetParam().json), ctx);
    EXPECT_FALSE(layers.has_value());
    ASSERT_TRUE(ctx.error().has_value());
    EXPECT_EQ(ctx.error()->file, "data/physics/layers.json");
    EXPECT_EQ(ctx.error()->place, GetParam().place) << ctx.error()->ToString();
}

// Places are slash paths with zero-based indexes, so /ignore/0/1 is the second name of the first
// pair. A duplicate is blamed on its later entry, a pair with one name on the pair itself, and an
// unknown key is an error, not skipped. Case names end up in the test name, so GoogleTest needs
// them unique and limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, LayerDocumentTest,
    ::testing::Values(LayerCase{"unknownLayer",
                                R"({"version":1,"layers":["Default","Ground"],"ignore":[["Ground","Lava"]]})",
                                "/ignore/0/1"},
                      LayerCase{"notAName", R"({"version":1,"layers":["Default",7]})", "/layers/1"},
                      LayerCase{"duplicate", R"({"version":1,"layers":["Default","Default"]})", "/layers/1"},
                      LayerCase{"badPair", R"({"version":1,"layers":["Default"],"ignore":[["Default"]]})",
                                "/ignore/0"},
                      LayerCase{"newer", R"({"version":9,"layers":[]})", "/version"},
                      LayerCase{"unknownKey", R"({"version":1,"layers":[],"colour":1})", "/colour"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsLayersTest, ShippedDocumentLoadsWithTheGameLayers) {
    DataError error;
    auto layers = PhysicsLayers::LoadFile(std::string(QV_TEST_DATA_DIR) + "/physics/layers.json", &error);
    ASSERT_TRUE(layers.has_value()) << error.ToString();
    for (const char* name : {"Default", "Ground", "Player", "Motor", "Wheel", "Trap", "Water", "Ignore"})
        EXPECT_GE(layers->NameToLayer(name), 0) << name;
    int ignore = layers->NameToLayer("Ignore");
    EXPECT_FALSE(layers->Collides(ignore, layers->NameToLayer("Ground")));
    EXPECT_TRUE(layers->Collides(layers->NameToLayer("Player"), layers->NameToLayer("Ground")));
    // A file that cannot be opened fails the same way as a bad document: no value, and an error
    // that names the file.
    EXPECT_FALSE(PhysicsLayers::LoadFile("/nonexistent/layers.json", &error).has_value());
    EXPECT_EQ(error.file, "/nonexistent/layers.json");
}

}  // namespace
}  // namespace qv
