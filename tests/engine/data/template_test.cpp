/*
 * Feeds JSON templates and scene documents through Resources and checks what comes out, for bad
 * data and for good. A table of broken inputs runs through one loop, where each must give exactly
 * one error that names file, place and problem, and leave nothing loaded. The other tests build
 * objects from good data and check values, references, poses and the order of lifecycle events.
 * Two of them also write the objects back to JSON with TemplateWriter, load that text and compare
 * again, so reader and writer are held to the same format.
 */
#include "engine/data/template.h"

#include "data_fixture.h"
#include "engine/data/template_writer.h"

namespace qv::test {
namespace {

// One row of the table of bad data. All the members are plain values, so a case can be added
// without touching the loop that runs it.
struct BadData {
    const char* what;
    // May be empty, for cases where the path itself is wrong or nothing exists under it.
    std::vector<std::pair<std::string, std::string>> files;  // resource path → text
    std::string load;                                        // what the game asks for
    // Can differ from the file asked for. Loading Map/Map 1 with a bad Props/Crate inside it names
    // Props/Crate.json, where the mistake is.
    std::string file;     // file named by the error, relative to the data root ("" for the path as asked)
    // Indexes count from zero, so "/children/1/components/1/type" is the type of the second
    // component of the second child. Empty means the document as a whole.
    std::string place;    // JSON pointer
    // Only a part is compared, because some full messages go on with a path or a longer list.
    std::string problem;  // a part of the problem text
};

// A valid template, so when a case nests it the one error must come from the file around it. Its
// wheel sets no field and keeps the defaults of TestWheel.
const char* const GOOD_CRATE = R"({"version": 1, "name": "Crate", "components": [{"type": "TestWheel"}]})";

std::vector<BadData> BadDataCases() {
    return {
        {"invalid JSON",
         {{"Map/Map 1", "{\"version\": 1,\n  \"name\": \"Map 1\",\n  }"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "",
         "invalid JSON at line 3, column 3"},
        {"missing version",
         {{"Map/Map 1", R"({"name": "Map 1"})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "",
         "missing \"version\""},
        {"newer version",
         {{"Map/Map 1", R"({"version": 2, "name": "Map 1"})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/version",
         "version 2 is newer than this game reads (1)"},
        {"unknown component type",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "children": [{"name": "a"},
            {"name": "b", "components": [{"type": "TestWheel"}, {"type": "Flywheel"}]}]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/children/1/components/1/type",
         "unknown component type 'Flywheel'"},
        {"unknown field",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "children": [{"name": "a", "children": [
            {"name": "b", "components": [{"type": "TestWheel", "radiuss": 2}]}]}]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/children/0/children/0/components/0/radiuss",
         "unknown field 'radiuss' of TestWheel (its fields: radius, spokes"},
        {"wrong value type",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "children": [{"name": "a"}, {"name": "b"},
            {"name": "c", "components": [{"type": "TestWheel", "radius": "big"}]}]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/children/2/components/0/radius",
         "expected a number, found string"},
        {"wrong value type inside a list",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1",
            "components": [{"type": "TestWheel", "gears": [1, 2, true]}]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/components/0/gears/2",
         "expected a number, found boolean"},
        {"dangling object reference",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "id": "root",
            "components": [{"type": "TestWheel", "axle": "frame"}]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/components/0/axle",
         "dangling reference: no object has the id 'frame'"},
        {"dangling reference in a list",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "id": "root",
            "components": [{"type": "TestMotor", "mounts": ["root", "roof"]}]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/components/0/mounts/1",
         "no object has the id 'roof'"},
        {"component reference of the wrong type",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "components": [
            {"type": "TestMotor", "id": "m2"}, {"type": "TestMotor", "wheel": "m2"}]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/components/1/wheel",
         "'m2' is a TestMotor, which this field cannot hold"},
        {"object id where a component goes",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "id": "root",
            "components": [{"type": "TestMotor", "wheel": "root"}]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/components/0/wheel",
         "'root' is the id of an object"},
        {"duplicate id",
         {{"Map/Map 1",
           R"({"version": 1, "name": "Map 1", "id": "x", "children": [{"name": "a", "id": "x"}]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/children/0/id",
         "id 'x' is already used at /id"},
        {"bad layer",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "children": [{"name": "a", "layer": 40}]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/children/0/layer",
         "layer 40 is outside 0..31"},
        {"misspelt object key",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "positon": [1, 2]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/positon",
         "unknown key 'positon' of an object"},
        {"missing name",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "children": [{"tag": "Player"}]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/children/0",
         "missing 'name'"},
        {"bad position",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "position": [1]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/position",
         "expected [x, y] or [x, y, z], found a list of 1"},
        {"missing template", {}, "Map/Map 99", "Map/Map 99.json", "", "no template 'Map/Map 99'"},
        {"missing nested template",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "children": [{"template": "Props/Crate"},
            {"template": "Props/Barrel", "position": [3, 0]}]})"},
          {"Props/Crate", GOOD_CRATE}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/children/1/template",
         "no template 'Props/Barrel' (no file "},
        {"broken nested template",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "children": [{"template": "Props/Crate"}]})"},
          {"Props/Crate",
           R"({"version": 1, "name": "Crate", "components": [{"type": "TestWheel", "spokes": 1.5}]})"}},
         "Map/Map 1",
         "Props/Crate.json",
         "/components/0/spokes",
         "expected an integer, found 1.5 (used by "},
        {"template that instances itself",
         {{"Props/A", R"({"version": 1, "name": "A", "children": [{"template": "Props/B"}]})"},
          {"Props/B", R"({"version": 1, "name": "B", "children": [{"template": "Props/A"}]})"}},
         "Props/A",
         "Props/B.json",
         "/children/0/template",
         "instances itself: Props/A → Props/B → Props/A"},
        {"instance with components of its own",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "children": [{"template": "Props/Crate",
            "components": []}]})"},
          {"Props/Crate", GOOD_CRATE}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/children/0/components",
         "an instance of a template cannot have"},
        {"path leaving the data folder", {}, "../secrets", "", "", "leaves the data folder"},
        {"absolute path", {}, "/etc/passwd", "", "", "is absolute"},
        {"nested path leaving the data folder",
         {{"Map/Map 1", R"({"version": 1, "name": "Map 1", "children": [{"template": "Props/../../x"}]})"}},
         "Map/Map 1",
         "Map/Map 1.json",
         "/children/0/template",
         "leaves the data folder"},
        {"scene document loaded as a template",
         {{"Home", R"({"version": 1, "objects": []})"}},
         "Home",
         "Home.json",
         "",
         "this is a scene document"},
    };
}

TEST_F(DataTest, EachKindOfBadDataGivesOneErrorWithFilePlaceAndProblem) {
    for (const auto& c : BadDataCases()) {
        // Adds the name of the case to any failure below, as all cases share the same lines.
        SCOPED_TRACE(c.what);
        // Cases reuse names such as Map/Map 1 with other text, so each starts from an empty
        // folder. Otherwise a Props/Crate from an earlier case could satisfy a later one.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        // Set again for each case because the files beneath the root have been replaced.
        resources.SetDataRoot(root);
        for (auto& [path, text] : c.files) Write(path, text);
        errors.clear();

        DataError error;
        EXPECT_EQ(resources.Load(c.load, &error), nullptr);
        // Paths that leave the data folder or are absolute lead to no file in it, so the error
        // repeats the path as it was asked for.
        EXPECT_EQ(error.file, c.file.empty() ? c.load : FileOf(c.file));
        EXPECT_EQ(error.place, c.place);
        EXPECT_NE(error.problem.find(c.problem), std::string::npos) << error.problem;
        // Has to be an ASSERT because errors[0] is read next. It ends the whole test, so later
        // cases do not run after such a failure.
        ASSERT_EQ(errors.size(), 1u);
        // The logged line and the error given to the caller must be the same text, so either one
        // is enough to find the mistake.
        EXPECT_EQ(errors[0], error.ToString());
        // A failed load must not stay in the cache, or a later request would find it there.
        EXPECT_FALSE(resources.IsLoaded(c.load));
    }
    // Checked once after all cases: loading a template, good or bad, puts no objects in a scene.
    EXPECT_TRUE(scene.roots().empty());
}

TEST_F(DataTest, BadSceneDocumentAddsNothingToTheScene) {
    // The first object is valid and only the second has a dangling reference, so building objects
    // one by one as they are read would leave Manager behind.
    Write("Home", R"({"version": 1, "objects": [
        {"name": "Manager", "components": [{"type": "TestProbe"}]},
        {"name": "Screen", "components": [{"type": "TestProbe", "target": "nobody"}]}]})");
    DataError error;
    EXPECT_FALSE(resources.LoadSceneDocument(scene, "Home", &error));
    EXPECT_EQ(error.place, "/objects/1/components/0/target");
    EXPECT_TRUE(scene.roots().empty());
    // Not even the valid probe was created: the whole document is checked before the first
    // OnCreated runs.
    EXPECT_TRUE(DataEvents().empty());
    // Runs frames with the scene still empty, so anything the refused document had left waiting
    // would come up here.
    engine.RunFrames(2);
}

// A bike-like tree: references down, up and across, to objects and components, and a nested template.
const char* const BIKE = R"({
  "version": 1,
  "name": "Bike",
  "id": "bike",
  "tag": "Motor",
  "layer": 9,
  "position": [1.5, -2],
  "rotation": 30,
  "components": [{"type": "TestMotor", "id": "motor", "torque": 250, "wheel": "rear.wheel",
                  "mounts": ["frame", "bike"]}],
  "children": [
    {"name": "Frame", "id": "frame", "scale": [2, 0.5], "rotation": [0, 180, 5]},
    {"name": "Rear", "id": "rear", "position": [-1, 0, 0.25],
     "components": [{"type": "TestWheel", "id": "rear.wheel", "radius": 0.4, "spokes": 12, "label": "rear",
                     "rim": "#ff8000", "gears": [1, 2.5], "axle": "frame", "motor": "motor"},
                    {"type": "TestProbe", "enabled": false, "target": "front"}]},
    {"template": "Props/Crate", "id": "front", "name": "Front", "position": [1, 0], "active": false}
  ]
})";

// Sends one tree through template, objects, JSON, template and objects again. The same check runs
// on both trees, then the JSON of both is compared.
TEST_F(DataTest, TemplateToObjectsToJsonToObjectsRoundTrips) {
    Write("Props/Crate", GOOD_CRATE);
    Write("Moto/moto 0", BIKE);
    auto bike = resources.Load("Moto/moto 0");
    ASSERT_TRUE(bike);
    // Bike, Frame, Rear and the instanced crate: an instance counts as an object of the tree.
    EXPECT_EQ(bike->objectCount(), 4u);

    // An ASSERT inside this lambda leaves only the lambda, so the test goes on after a failed
    // check.
    auto check = [](const Object& root) {
        EXPECT_EQ(root.name(), "Bike");
        EXPECT_EQ(root.tag(), "Motor");
        EXPECT_EQ(root.layer(), 9);
        // The data gives two numbers, [1.5, -2]; the missing z becomes 0.
        EXPECT_EQ(root.local().position, Vec3(1.5f, -2.0f, 0.0f));
        // A single number for rotation turns about z, so 30 becomes (0, 0, 30). Frame below gives
        // all three angles.
        EXPECT_EQ(root.local().rotation, Vec3(0, 0, 30));
        ASSERT_EQ(root.children().size(), 3u);
        Object& frame = *root.children()[0];
        Object& rear = *root.children()[1];
        Object& front = *root.children()[2];
        // With two numbers the missing z of a scale becomes 1, not 0 as for a position.
        EXPECT_EQ(frame.local().scale, Vec3(2.0f, 0.5f, 1.0f));
        EXPECT_EQ(frame.local().rotation, Vec3(0, 180, 5));
        EXPECT_EQ(rear.local().position, Vec3(-1.0f, 0.0f, 0.25f));
        // The instance replaces the name, position and active state of Props/Crate, while the
        // TestWheel checked below comes from the template.
        EXPECT_EQ(front.name(), "Front");
        EXPECT_FALSE(front.activeSelf());
        EXPECT_EQ(front.local().position, Vec3(1, 0, 0));
        ASSERT_TRUE(front.GetComponent<TestWheel>());

        auto* motor = root.GetComponent<TestMotor>();
        auto* wheel = rear.GetComponent<TestWheel>();
        auto* probe = rear.GetComponent<TestProbe>();
        ASSERT_TRUE(motor && wheel && probe);
        EXPECT_EQ(motor->torque, 250.0f);
        // References are compared by address: they must point at the objects of this very tree,
        // not at equal ones from another build.
        EXPECT_EQ(motor->wheel.Get(), wheel);
        ASSERT_EQ(motor->mounts.size(), 2u);
        EXPECT_EQ(motor->mounts[0].Get(), &frame);
        // The root lists itself by its own id, so a reference may point back to the object that
        // holds it.
        EXPECT_EQ(motor->mounts[1].Get(), &root);
        EXPECT_EQ(wheel->radius, 0.4f);
        EXPECT_EQ(wheel->spokes, 12);
        EXPECT_EQ(wheel->label, "rear");
        EXPECT_EQ(wheel->gears, (std::vector<float>{1.0f, 2.5f}));
        EXPECT_EQ(wheel->axle.Get(), &frame);
        EXPECT_EQ(wheel->motor.Get(), motor);
        EXPECT_FALSE(probe->enabled());
        // The id "front" is given on the instance in the outer file, and Rear comes before it
        // there. References therefore have to be resolved after all objects exist.
        EXPECT_EQ(probe->target.Get(), &front);
    };

    // Build takes no scene, so the tree can be checked and written without adding anything to one.
    auto first = bike->Build();
    ASSERT_TRUE(first);
    check(*first);

    Json written = TemplateWriter::Write(*first);
    // Saved under a new name, because Moto/moto 0 is cached and loading it again would return the
    // old template instead of the written text.
    Write("Moto/moto 0 copy", written.dump(2));
    auto copy = resources.Load("Moto/moto 0 copy");
    ASSERT_TRUE(copy) << written.dump(2);
    auto second = copy->Build();
    ASSERT_TRUE(second);
    check(*second);
    // Catches a loss that the check above does not look at: anything dropped or changed on the way
    // makes the two documents differ.
    EXPECT_EQ(TemplateWriter::Write(*second), written);
    // Defaults are left out, so hand-written files stay short after a save.
    EXPECT_FALSE(written["children"][2]["components"][0].contains("radius"));
}

// The probes write down what they saw in OnCreated. Their text therefore shows whether references
// and positions were set by then, not just whether they are right in the end.
TEST_F(DataTest, InstantiatedTreeIsCreatedWholeWithReferencesAndPoseBeforeAnythingStarts) {
    Write("Props/Ramp",
          R"({"version": 1, "name": "Ramp", "components": [{"type": "TestProbe", "target": "end"}],
        "children": [{"name": "Lip", "components": [{"type": "TestProbe", "target": "end"}]},
                     {"name": "End", "id": "end", "position": [4, 0], "components": [{"type": "TestProbe"}]}]})");
    auto ramp = resources.Load("Props/Ramp");
    ASSERT_TRUE(ramp);
    Object* parent = scene.CreateObject("Segment");
    // The parent stands away from the origin, so a pose taken as local would show up as x 40
    // instead of 30.
    parent->SetLocalPosition({10, 0, 0});
    Object* made = ramp->Instantiate(scene, {30, 5, 0}, {0, 0, 0}, parent);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->parent(), parent);
    // The pose passed to Instantiate is a world position. With the parent at 10, the copy has to
    // sit at 20 relative to it.
    EXPECT_EQ(made->position(), Vec3(30, 5, 0));
    engine.RunFrames(1);
    // Ramp and Lip see End as their target before End has been created itself, so the whole tree
    // is linked before the first OnCreated. End lies 4 to the right of Ramp, 30 + 4 = 34, and has
    // no target of its own. All created events come before the first started one, parents ahead of
    // children.
    EXPECT_EQ(DataEvents(),
              (std::vector<std::string>{"created:Ramp target=End at 30,5", "created:Lip target=End at 30,5",
                                        "created:End target=- at 34,5", "started:Ramp", "started:Lip",
                                        "started:End"}));
    // Every copy is separate.
    Object* second = ramp->Instantiate(scene);
    ASSERT_TRUE(second);
    // The target must be the End of the second copy. A reference shared through the template would
    // still point into the first.
    EXPECT_EQ(second->GetComponent<TestProbe>()->target.Get(), second->FindChild("End"));
}

TEST_F(DataTest, SceneDocumentBuildsEveryRootWithReferencesAcrossThemAndWritesBack) {
    // BIKE instances Props/Crate, so both files are needed before the scene that uses the bike can
    // load.
    Write("Moto/moto 0", BIKE);
    Write("Props/Crate", GOOD_CRATE);
    Write("Home", R"({"version": 1, "objects": [
        {"name": "GameplayManager", "components": [{"type": "TestProbe", "target": "rider"}]},
        {"template": "Moto/moto 0", "id": "rider", "position": [0, 3]},
        {"name": "Camera", "components": [{"type": "TestMotor", "mounts": ["rider"]}]}]})");
    // The manager refers to "rider", which is defined by a later root, so references across roots
    // are resolved only when all of them exist.
    ASSERT_TRUE(resources.LoadSceneDocument(scene, "Home"));
    ASSERT_EQ(scene.roots().size(), 3u);
    Object* bike = scene.roots()[1].get();
    // The instance gives no name, so the one from the template stays.
    EXPECT_EQ(bike->name(), "Bike");
    // The position on the instance replaces the template's (1.5, -2) and is not added to it.
    EXPECT_EQ(bike->local().position, Vec3(0, 3, 0));
    // The id given on an instance stands for the root object of what it builds.
    EXPECT_EQ(scene.roots()[0]->GetComponent<TestProbe>()->target.Get(), bike);
    EXPECT_EQ(scene.roots()[2]->GetComponent<TestMotor>()->mounts[0].Get(), bike);

    Json written = TemplateWriter::WriteScene(scene);
    // A second engine gives the copy a scene of its own, so the objects already built cannot mix
    // with it.
    Engine other;
    Scene& copy = other.CreateScene("Home");
    Write("Home copy", written.dump());
    // The scene belongs to the other engine but is filled by the Resources of the first, whose
    // data folder holds the file.
    ASSERT_TRUE(resources.LoadSceneDocument(copy, "Home copy"));
    // Comparing the JSON covers all three roots at once, including the references between them.
    EXPECT_EQ(TemplateWriter::WriteScene(copy), written);
}

}  // namespace
}  // namespace qv::test
