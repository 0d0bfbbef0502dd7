// Damaged copies of the game's own content files: every loader reports the file, the place and the problem,
// and the game goes on without that piece. The sanitizer run of the tests makes "no crash" strict.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/mixer_description.h"
#include "engine/component_registry.h"
#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/physics_layers.h"
#include "engine/prefs/pref_record.h"
#include "engine/render/sprite_library.h"
#include "engine/skeleton/skeleton_data.h"
#include "game/game_components.h"
#include "game/rewards/list_gift_data_local.h"
#include "game/skins/skin_data.h"
#include "scenarios/input_script.h"
#include "scenarios/map_ride.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text, which
// Damage then reports as lacking the part to replace.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Replaces the first `from` in `text`; the test fails if the real file no longer has it.
std::string Damage(std::string text, const std::string& from, const std::string& to) {
    // Without this check a change in the real content would leave the text undamaged, and the case
    // would fail later for a reason that is hard to see.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "no '" << from << "' to damage";
    // replace throws when the position is npos, so the missing part is reported above and the text
    // returned unchanged.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Nested("[", "]", 3, "0") gives "[[[0]]]". The brackets balance as long as `open` and `close`
// belong together, so the text stays well formed and only its depth is unusual.
std::string Nested(const std::string& open, const std::string& close, int depth, const std::string& inner) {
    std::string out;
    for (int i = 0; i < depth; ++i) out += open;
    out += inner;
    for (int i = 0; i < depth; ++i) out += close;
    return out;
}

// Loads `text` as the kind of file `dataFile` is, from a file written into `folder`; the error, if any.
using Loader = std::optional<DataError> (*)(const fs::path& folder, const std::string& text);

// For the loaders that take a path and not a text. A second call with the same name replaces the
// earlier file.
fs::path WriteInto(const fs::path& folder, const std::string& name, const std::string& text) {
    fs::path file = folder / name;
    WriteText(file, text);
    return file;
}

std::optional<DataError> AsTemplate(const fs::path& folder, const std::string& text) {
    Engine engine;
    Resources& resources = Resources::Of(engine);
    // The damaged file is loaded by its own path, while the data root still points at the real
    // content, so whatever the template refers to is looked up there.
    resources.SetDataRoot(QV_TEST_DATA_DIR);
    DataError error;
    auto loaded = resources.LoadFile(WriteInto(folder, "damaged.json", text).string(), &error);
    if (loaded) {
        // Built too: what the loader lets through must be safe to build.
        Scene& scene = engine.CreateScene("Damaged", true);
        // Building is the purpose, so the created roots are not used. They end with the local
        // engine.
        for (auto* root : loaded->InstantiateRoots(scene)) (void)root;
        return std::nullopt;
    }
    return error;
}

// Parses the text directly and leaves the folder unused; the parameter is there to fit Loader. The
// file name is only a label for the error.
std::optional<DataError> AsSkeleton(const fs::path&, const std::string& text) {
    DataError error;
    if (SkeletonData::FromText(text, "skeleton.json", error)) return std::nullopt;
    return error;
}

std::optional<DataError> AsSprite(const fs::path&, const std::string& text) {
    DataError error;
    Sprite sprite;
    if (SpriteLibrary::Parse(text, "sprite.json", sprite, error)) return std::nullopt;
    return error;
}

std::optional<DataError> AsSkins(const fs::path&, const std::string& text) {
    DataError error;
    if (SkinData::Parse(text, "skins.json", &error)) return std::nullopt;
    return error;
}

// Goes through a real file because this loader is called by path. No value means that the text was
// accepted.
std::optional<DataError> AsMixer(const fs::path& folder, const std::string& text) {
    DataError error;
    MixerDescription mixer;
    if (MixerDescription::LoadFile(WriteInto(folder, "mixer.json", text).string(), mixer, error))
        return std::nullopt;
    return error;
}

std::optional<DataError> AsLayers(const fs::path& folder, const std::string& text) {
    DataError error;
    if (PhysicsLayers::LoadFile(WriteInto(folder, "layers.json", text).string(), &error)) return std::nullopt;
    return error;
}

std::optional<DataError> AsGiftRecord(const fs::path&, const std::string& text) {
    ListGiftDataLocal gifts;
    // The key takes the place of a file name, and the error carries it in its `file` member.
    return RecordFromText(text, gifts, "GIFTDATA");
}

// Registers the components, gives each test an empty folder and keeps the lines of level Error and
// above. The tests on a whole data folder build on it.
class DamagedContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
        folder =
            fs::temp_directory_path() / ("qv-damaged-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by a run that ended early could hold old files, so it is cleared before
        // use as well as after.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Log::SetStderr(false);
        sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink writes into `errors` through `this`, so it has to go before the fixture does.
        Log::RemoveSink(sink);
        Log::SetStderr(true);
        fs::remove_all(folder);
    }
    bool Logged(const std::string& text) const {
        for (auto& line : errors)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path folder;
    int sink = 0;
    std::vector<std::string> errors;
};

// 100000 brackets on each side of one digit, 200001 characters in all. A parser that calls itself
// for each bracket could run out of stack on it, so the loaders must stop at a depth limit. It is
// built once and shared by the tests.
const std::string DEEP_ARRAYS = Nested("[", "]", 100000, "0");

TEST_F(DamagedContentTest, EveryLoaderNamesThePlaceAndTheProblem) {
    struct Case {
        const char* what;
        // A plain function pointer, so each row picks the loader that fits its file.
        Loader load;
        const char* dataFile;
        std::string from, to;
        std::string place;    // expected JSON pointer of the error ("" for the whole file)
        std::string problem;  // a part of the expected problem
    };
    // Takes the place of the opening of the real list. The chain of 20000 children becomes the
    // first entry and the trailing comma leads on to the real ones, so the JSON stays valid and
    // only the depth can be refused.
    const std::string deepChildren =
        "\"children\": [" + Nested("{\"name\": \"n\", \"children\": [", "]}", 20000, "") + ", ";
    // Most replacements keep the JSON well formed. Where a position is replaced, its old numbers
    // become a scale: "position": [3, 2] turns into "position": [1e308, 1e308], "scale": [3, 2].
    // The number 1e999 does not fit a double, so the parser itself refuses it and there is no
    // pointer to expect. 1e308 does fit and is refused by a range check that knows its place. 3e38
    // would even fit a float, whose limit is about 3.4e38, and is still too far.
    const std::vector<Case> cases = {
        {"map: a star time beyond a double", AsTemplate, "Map/Map 1.json", "\"timeGet1Star\": 35",
         "\"timeGet1Star\": 1e999", "", "invalid JSON"},
        {"map: a start point far beyond any map", AsTemplate, "Map/Map 1.json", "\"position\": [",
         "\"position\": [1e308, 1e308], \"scale\": [", "/children/0/position/0", "out of range"},
        {"map: a start point at the edge of a float", AsTemplate, "Map/Map 1.json", "\"position\": [",
         "\"position\": [-3e38, 3e38], \"scale\": [", "/children/0/position/0", "out of range"},
        {"map: a rotation beyond any turn", AsTemplate, "Map/Map 1.json", "\"position\": [",
         "\"rotation\": 1e308, \"position\": [", "/children/0/rotation", "out of range"},
        {"map: children nested 20000 deep", AsTemplate, "Map/Map 1.json", "\"children\": [", deepChildren, "",
         "nested deeper than"},
        {"map: a field of 100000 nested lists", AsTemplate, "Map/Map 1.json", "\"timeGet1Star\": 35",
         "\"timeGet1Star\": " + DEEP_ARRAYS, "", "nested deeper than"},
        {"segment: a chain point beyond any map", AsTemplate, "CheckPoint/Map 1/Checkpoint0.json",
         "\"points\": [", "\"points\": [[1e308, 0], ", "/children/0/components/0/points/0/0", "out of range"},
        {"scene: a number beyond a double", AsTemplate, "Scenes/Home.json", "\"version\": 1",
         "\"version\": 1e999", "", "invalid JSON"},
        {"skeleton: a number beyond a double", AsSkeleton,
         "CharacterAnimation/Anim 0/bike_00_SkeletonData.json", "\"position\": [", "\"position\": [1e999, ",
         "", "invalid JSON"},
        {"skeleton: a bone far away", AsSkeleton, "CharacterAnimation/Anim 0/bike_00_SkeletonData.json",
         "\"position\": [", "\"position\": [1e308, ", "/position/0", "out of range"},
        {"sprite: a point beyond a float", AsSprite, "sprites/gallery_sign.json", "\"points\": [[0, 0]",
         "\"points\": [[0, 1e300]", "/shapes/0/points/0/1", "out of range"},
        {"sprite: nested lists", AsSprite, "sprites/gallery_sign.json", "\"points\": [[0, 0]",
         "\"points\": [" + DEEP_ARRAYS, "", "nested deeper than"},
        {"skins: a number beyond a double", AsSkins, "skins/skins.json", "\"levelUnlock\": 0",
         "\"levelUnlock\": -1e999", "", "invalid JSON"},
        {"mixer: a number beyond a double", AsMixer, "audio/mixer.json", "\"level\": 0", "\"level\": 1e999",
         "", "invalid JSON"},
        {"mixer: nested lists", AsMixer, "audio/mixer.json", "\"level\": 0", "\"level\": " + DEEP_ARRAYS, "",
         "nested deeper than"},
        {"layers: a number beyond a double", AsLayers, "physics/layers.json", "\"version\": 1",
         "\"version\": 1e999", "", "invalid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the real file, so the damage sits among content that is otherwise
        // accepted.
        const std::string text = Damage(ReadText(fs::path(QV_TEST_DATA_DIR) / c.dataFile), c.from, c.to);
        std::optional<DataError> error = c.load(folder, text);
        // Stops the test here, because the lines below read the error.
        ASSERT_TRUE(error.has_value());
        EXPECT_FALSE(error->file.empty());
        // An empty place is not compared. Otherwise a part of the pointer is enough: the skeleton
        // case expects "/position/0" without saying which bone comes before it.
        if (!c.place.empty()) {
            EXPECT_NE(error->place.find(c.place), std::string::npos) << error->ToString();
        }
        EXPECT_NE(error->problem.find(c.problem), std::string::npos) << error->ToString();
    }
}

TEST_F(DamagedContentTest, SavedRecordsAndInputsFilesRefuseHostileNumbers) {
    // A number beyond a double, a deep list under a member the record has, and deep objects under
    // a name it does not have. The last one must be refused too, although no member would take its
    // value.
    for (const std::string& text :
         {std::string("{\"countVideo\": 1e999}"), "{\"countVideo\": " + DEEP_ARRAYS + "}",
          Nested("{\"a\": ", "}", 100000, "1")}) {
        // The third text has 700001 characters, so only its start goes into the trace.
        SCOPED_TRACE(text.substr(0, 40));
        auto error = AsGiftRecord(folder, text);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->file, "GIFTDATA");
    }
    for (const char* line : {"1e999 gas press", "1e300 gas press", "nan gas press", "-1 gas press"}) {
        SCOPED_TRACE(line);
        std::string error;
        EXPECT_FALSE(InputScript::Parse(line, "ride.txt", &error).has_value());
        EXPECT_NE(error.find("ride.txt:1: "), std::string::npos) << error;
    }
}

// What a file writes it reads back, however long its lines are.
TEST(InputScriptText, WritesWhatItReadsBack) {
    InputScript script;
    // 0.02 has no exact binary form and the second time has more digits than a double keeps. The
    // times are compared for equality below, so the writer must print enough digits to give back
    // the same double.
    script.events = {{0.02, RideAction::Gas, true},
                     {123456.789012345678, RideAction::LeanForward, true},
                     {9999999.999999, RideAction::LeanForward, false}};
    std::string error;
    // The header is part of the written text, and the parser has to pass over it without adding an
    // event.
    auto back = InputScript::Parse(script.ToText("a header"), "written.txt", &error);
    ASSERT_TRUE(back.has_value()) << error;
    // Stops on a difference in length, so the loop cannot read past the end of the shorter list.
    ASSERT_EQ(back->events.size(), script.events.size());
    for (size_t i = 0; i < script.events.size(); ++i) {
        EXPECT_EQ(back->events[i].seconds, script.events[i].seconds);
        EXPECT_EQ(back->events[i].action, script.events[i].action);
        EXPECT_EQ(back->events[i].press, script.events[i].press);
    }
}

// The real game on a damaged copy of its data folder.
class DamagedDataFolderTest : public DamagedContentTest {
  protected:
    void SetUp() override {
        // The base creates the empty folder first; a copy made earlier would be deleted by it.
        DamagedContentTest::SetUp();
        data = folder / "data";
        // Tests change or remove files only in this copy, so the shared test data stays as it is
        // for the others.
        fs::copy(QV_TEST_DATA_DIR, data, fs::copy_options::recursive);
    }
    // Returns false only when Start refuses, with its reason in `error`. The ride is cut to 2
    // seconds and its result is not looked at, since the question is whether the game can start
    // and run on this data.
    bool StartMap1(std::string& error) {
        MapRideOptions options;
        options.map = 1;
        options.dataRoot = data.string();
        options.maxSeconds = 2;
        MapRide ride(options);
        if (!ride.Start(error)) return false;
        ride.Ride({}, MapRide::AutopilotPilot());
        return true;
    }
    fs::path data;
};

TEST_F(DamagedDataFolderTest, AMapStartingBeyondThePhysicsIsNamedAndNotRidden) {
    const fs::path map = data / "Map" / "Map 1.json";
    // The same damage as in the loader table, this time met by the whole game.
    WriteText(map, Damage(ReadText(map), "\"position\": [", "\"position\": [1e308, 1e308], \"scale\": ["));
    std::string error;
    EXPECT_FALSE(StartMap1(error));
    // The caller hears only that the map does not exist. The file, the pointer and the number are
    // in the log, where 1e308 is printed as 1e+308.
    EXPECT_NE(error.find("there is no map 1"), std::string::npos) << error;
    EXPECT_TRUE(Logged(map.string() + " at /children/0/position/0: number 1e+308 is out of range"));
}

TEST_F(DamagedDataFolderTest, TheLayerTableComesFromTheChosenDataFolderAndIsRequired) {
    // The file still exists in the original test data, so a game that fell back to that folder
    // would start and fail this test.
    fs::remove(data / "physics" / "layers.json");
    std::string error;
    EXPECT_FALSE(StartMap1(error));
    EXPECT_NE(error.find((data / "physics" / "layers.json").string()), std::string::npos) << error;
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(DamagedDataFolderTest, ABadScreenPathNamesTheSceneThatAskedForIt) {
    const fs::path scene = data / "Scenes" / "Home.json";
    WriteText(scene, Damage(ReadText(scene), "\"UI/MapSelect\"", "\"../UI/MapSelect\""));
    std::string error;
    // Here the start succeeds: one bad screen path costs that screen and not the game.
    EXPECT_TRUE(StartMap1(error)) << error;
    EXPECT_TRUE(Logged(scene.string() + ": UIManager on '"));
    // The index counts from 0, so this is the third entry of the list.
    EXPECT_TRUE(Logged("screens/2: the screen '../UI/MapSelect' is left out"));
}

// Each scale is within range, but they multiply: the collider at the bottom would reach 1e15 m.
TEST_F(DamagedContentTest, ScalesMultiplyingBeyondThePhysicsLeaveTheColliderOut) {
    // The scales multiply down the tree to 10000 * 10000 * 10000 = 1e12, and the box of size 1000
    // then spans 1e15.
    const std::string tower = R"({"version": 1, "name": "tower", "scale": 10000,
        "components": [{"type": "Rigidbody"}],
        "children": [{"name": "a", "scale": 10000, "children": [{"name": "b", "scale": 10000,
            "components": [{"type": "BoxCollider", "size": [1000, 1000]}]}]}]})";
    // No error is expected from the loader, as each number passes by itself. The product is known
    // only when the objects are built, so the report comes through the log.
    EXPECT_FALSE(AsTemplate(folder, tower).has_value());
    EXPECT_TRUE(Logged("BoxCollider on 'b': the shape lies beyond the physics' reach"));
}

TEST_F(DamagedContentTest, SpriteNamesStayInsideTheSpriteFolder) {
    SpriteLibrary& sprites = SpriteLibrary::Global();
    // A name that is found shows that the library reaches its folder, so the null results below
    // come from the names.
    EXPECT_NE(sprites.Find("gallery_sign"), nullptr);
    // This path leads from the sprite folder to a file that does exist. The logged reason must
    // therefore be the path and not a missing file.
    EXPECT_EQ(sprites.Find("../physics/layers"), nullptr);
    EXPECT_TRUE(Logged("leaves the data folder"));
    EXPECT_EQ(sprites.Find("/etc/passwd"), nullptr);
    EXPECT_TRUE(Logged("is absolute"));
}

}  // namespace
}  // namespace qv
