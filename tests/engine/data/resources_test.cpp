/*
 * Exercises how Resources loads templates and keeps them: blocking loads, background loads and
 * parsing ahead all feed one cache keyed by resource path. Background requests complete while the
 * engine runs a frame, so the tests start a request, run one frame and then look at the result. To
 * prove that a template came from the cache, they compare pointers or rewrite the file and check
 * that the old content is still used. A cached template leaves only when UnloadUnused finds that
 * nothing holds it. The last test needs no engine and checks where the default data folder comes
 * from.
 */
#include "engine/data/resources.h"

#include <cstdlib>
#include <thread>

#include "data_fixture.h"

namespace qv::test {
namespace {

// The radius of 2 differs from the default 0.35 of TestWheel, so a built copy shows that the value
// was read from the data.
const char* const SEGMENT = R"({"version": 1, "name": "Checkpoint1", "children": [
    {"name": "Ramp", "components": [{"type": "TestWheel", "radius": 2}]}]})";

TEST_F(DataTest, BackgroundLoadCompletesOnTheMainThreadInTheNextFrameAndIsCached) {
    Write("CheckPoint/Map 1/Checkpoint1", SEGMENT);
    // A default id stands for no thread, so the comparison below also fails if the callback never
    // ran.
    std::thread::id calledOn;
    int calls = 0;
    auto request = resources.LoadAsync("CheckPoint/Map 1/Checkpoint1", [&](TemplateRequest& r) {
        calledOn = std::this_thread::get_id();
        ++calls;
        EXPECT_TRUE(r.done());
    });
    // Counts into the same variable as the first request, so a callback that still ran after the
    // reset would make calls 2.
    auto dropped = resources.LoadAsync("CheckPoint/Map 1/Checkpoint1", [&](TemplateRequest&) { ++calls; });
    dropped.reset();  // its owner went away: no call back
    // Holds even if the worker has already finished parsing, because completion is handed over
    // only during a frame.
    EXPECT_FALSE(request->done());
    EXPECT_EQ(resources.pendingCount(), 1u);  // one parse for both requests

    // There is no sleep or polling here: this single frame has to bring the request to its end.
    engine.RunFrames(1);
    ASSERT_TRUE(request->done());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    ASSERT_TRUE(request->result());
    EXPECT_FALSE(request->superseded());
    EXPECT_FALSE(request->error());

    // Parsed once: a later change to the file is not seen while the template is cached.
    Write("CheckPoint/Map 1/Checkpoint1", R"({"version": 1, "name": "Changed"})");
    EXPECT_EQ(resources.Load("CheckPoint/Map 1/Checkpoint1"), request->result());
    // A request for a template that is already cached is also checked after a frame, and must give
    // the same pointer.
    auto again = resources.LoadAsync("CheckPoint/Map 1/Checkpoint1");
    engine.RunFrames(1);
    EXPECT_EQ(again->result(), request->result());

    Object* segment = request->result()->Instantiate(scene);
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->FindChild("Ramp")->GetComponent<TestWheel>()->radius, 2.0f);
}

TEST_F(DataTest, BackgroundLoadOfBadDataCompletesWithTheErrorLoggedOnce) {
    Write("CheckPoint/Map 1/Checkpoint2", R"({"version": 1, "name": "x", "components": [{"type": "Nope"}]})");
    auto request = resources.LoadAsync("CheckPoint/Map 1/Checkpoint2");
    // A path that climbs out of the data folder still returns a request. The refusal arrives
    // through done() and an empty result, as for bad data.
    auto escaping = resources.LoadAsync("../../etc/passwd");
    engine.RunFrames(1);
    ASSERT_TRUE(request->done());
    EXPECT_FALSE(request->result());
    ASSERT_TRUE(request->error());
    EXPECT_EQ(request->error()->place, "/components/0/type");
    ASSERT_TRUE(escaping->done());
    EXPECT_FALSE(escaping->result());
    // One error for each of the two requests: the unknown component type and the refused path.
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(DataTest, LateBackgroundResultAfterABlockingLoadIsTheSameTemplateAndMarkedSuperseded) {
    Write("CheckPoint/Map 2/Checkpoint0", SEGMENT);
    auto request = resources.LoadAsync("CheckPoint/Map 2/Checkpoint0");
    // Loads the same path while the request is still open, so two results for one template are on
    // their way.
    auto blocking = resources.Load("CheckPoint/Map 2/Checkpoint0");
    ASSERT_TRUE(blocking);
    // The cache already holds the blocking result; the count is taken again after the frame to
    // show that the late result adds no second entry.
    EXPECT_EQ(resources.loadedCount(), 1u);

    engine.RunFrames(1);
    ASSERT_TRUE(request->done());
    // The mark tells the owner that another load got there first. The request still succeeds, with
    // the pointer that the blocking load returned.
    EXPECT_TRUE(request->superseded());
    EXPECT_EQ(request->result(), blocking);
    EXPECT_EQ(resources.loadedCount(), 1u);
}

TEST_F(DataTest, UnusedTemplatesAreReleasedOnceNothingHoldsThem) {
    Write("Props/Crate", R"({"version": 1, "name": "Crate"})");
    Write("Map/Map 1", R"({"version": 1, "name": "Map 1", "children": [{"template": "Props/Crate"}]})");
    Write("Moto/moto 0", R"({"version": 1, "name": "Bike"})");
    auto map = resources.Load("Map/Map 1");
    auto bike = resources.Load("Moto/moto 0");
    ASSERT_TRUE(map && bike);
    // Two loads give three templates, because Map/Map 1 brings in the Props/Crate it instances.
    EXPECT_EQ(resources.loadedCount(), 3u);

    map->Instantiate(scene);  // built copies do not hold their template
    bike.reset();
    // The return value counts the templates released. Only the bike goes, as map is still held
    // here and in turn holds the crate.
    EXPECT_EQ(resources.UnloadUnused(), 1u);
    EXPECT_FALSE(resources.IsLoaded("Moto/moto 0"));
    EXPECT_TRUE(resources.IsLoaded("Props/Crate"));  // the map still instances it

    map.reset();
    // A single call releases both: the crate becomes unused only when the map that instances it
    // goes, so the release has to follow that chain.
    EXPECT_EQ(resources.UnloadUnused(), 2u);
    EXPECT_EQ(resources.loadedCount(), 0u);
    // The cache is empty at this point, so the answer must come from the file on disk.
    EXPECT_TRUE(resources.Exists("Map/Map 1"));
    EXPECT_FALSE(resources.Exists("Map/Map 2"));
    // A path that leaves the data folder is answered with false.
    EXPECT_FALSE(resources.Exists("../Map/Map 1"));
}

// Builds the screens it names as soon as it is created, as the game's interface manager does.
struct TestScreenList : Component {
    std::vector<std::string> screens;
    static void Reflect(Fields<TestScreenList>& f) { f.Field("screens", &TestScreenList::screens); }
    void OnCreated() override {
        // A screen that fails to load gives null and is skipped, so the ones after it are still
        // tried. This runs inside OnCreated, while the scene document that holds the component is
        // being built.
        for (const std::string& path : screens)
            if (auto screen = Resources::Of(engine()).Load(path)) screen->Instantiate(scene());
    }
};

TEST_F(DataTest, SceneParsedAheadBuildsFromThatParseAndStillReportsBadScreensByName) {
    ComponentRegistry::Global().Add<TestScreenList>("TestScreenList");
    // Marks the strings of this field as resource paths. That lets the parse ahead go on from the
    // scene to UI/Menu, and from there to UI/Button, though only Scenes/Start is asked for.
    ComponentRegistry::Global().AddContentField("TestScreenList", "screens");
    Write("Scenes/Start", R"({"version": 1, "objects": [{"name": "Screens", "components": [
        {"type": "TestScreenList", "screens": ["UI/Menu", "UI/Broken", "UI/Missing"]}]}]})");
    Write("UI/Menu", R"({"version": 1, "name": "Menu", "children": [{"template": "UI/Button"}]})");
    Write("UI/Button",
          R"({"version": 1, "name": "Button", "components": [{"type": "TestWheel", "radius": 3}]})");
    // TestWheel has no field called size, so this file is valid JSON but not a valid template.
    Write("UI/Broken",
          R"({"version": 1, "name": "Broken", "components": [{"type": "TestWheel", "size": 1}]})");
    resources.ParseAhead({"Scenes/Start"});

    // What the files say once the parse ahead has read them is what is built: no load reads them again.
    resources.Load("Unrelated");  // waits for the parse ahead like any load
    // Drops the error of the failed load above, so the count further down covers the scene alone.
    errors.clear();
    Write("UI/Button", R"({"version": 1, "name": "Changed"})");
    // Bad screens do not fail the scene: they are loaded by the component once it is created, not
    // by the document.
    ASSERT_TRUE(resources.LoadSceneDocument(scene, "Scenes/Start"));
    Object* menu = scene.Find("Menu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->FindChild("Button"));
    // A radius of 3 is the text that was parsed ahead; the rewritten file has no TestWheel at all.
    EXPECT_EQ(menu->FindChild("Button")->GetComponent<TestWheel>()->radius, 3.0f);

    // Each bad screen is named with its file and place, by the load that met it.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(FileOf("UI/Broken.json")), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("/components/0/size"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("UI/Missing"), std::string::npos) << errors[1];

    // Parses ahead that no load took are dropped with the unused templates; the file is read afresh then.
    Write("UI/Other", R"({"version": 1, "name": "Other"})");
    resources.ParseAhead({"UI/Other"});
    // Waits again, so the first text of UI/Other has been parsed before UnloadUnused runs and the
    // file changes.
    resources.Load("Unrelated");
    resources.UnloadUnused();
    Write("UI/Other", R"({"version": 1, "name": "Other again"})");
    auto other = resources.Load("UI/Other");
    ASSERT_TRUE(other);
    // The new name shows that the earlier parse was dropped. Without the UnloadUnused call, the
    // load would have taken "Other" from it.
    EXPECT_EQ(other->Instantiate(scene)->name(), "Other again");
}

// A plain TEST without the fixture, as DefaultDataRoot is static and needs neither engine nor
// folder. The variable belongs to the whole process, so it is cleared before and after.
TEST(ResourcesTest, DataRootComesFromTheEnvironmentOrTheBuild) {
    ::unsetenv(Resources::DATA_DIR_VARIABLE);
    EXPECT_EQ(Resources::DefaultDataRoot(), QV_DEFAULT_DATA_DIR);
    ::setenv(Resources::DATA_DIR_VARIABLE, "/srv/quorvane/data", 1);
    // Asked a second time in the same process, the function must look at the variable again and
    // not return a remembered answer.
    EXPECT_EQ(Resources::DefaultDataRoot(), "/srv/quorvane/data");
    ::unsetenv(Resources::DATA_DIR_VARIABLE);
}

}  // namespace
}  // namespace qv::test
