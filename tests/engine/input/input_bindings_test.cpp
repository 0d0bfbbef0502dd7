// The bindings file: the one the game ships, a player's re-binding, and bad files, each reported with the
// file and the place and answered with the defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_bindings.h"
#include "engine/log.h"

namespace qv {
namespace {

// Gives each test an engine with an Input system, a bindings file path of its own and a list of
// the errors logged.
class InputBindingsTest : public ::testing::Test {
  protected:
    InputBindingsTest() {
        Log::SetStderr(false);
        // The body of the constructor runs after all members are initialised, so errors already
        // exists when the first line arrives.
        sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~InputBindingsTest() override {
        // Must come before the members are destroyed, since the sink writes to errors through
        // this.
        Log::RemoveSink(sink);
        // Also runs for tests that wrote no file or removed it themselves; removing a path that
        // does not exist is no error.
        std::filesystem::remove(path);
    }
    // The stream is a temporary that closes with the statement, so the file is complete before it
    // is loaded.
    void WriteFile(const std::string& text) { std::ofstream(path) << text; }

    Engine engine;
    // The engine takes over the system through the unique_ptr. This plain pointer must not be
    // deleted, and engine has to be declared before it.
    Input* input = engine.AddSystem(std::make_unique<Input>());
    std::string path =
        (std::filesystem::temp_directory_path() /
         ("qv_bindings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
          ".json"))
            .string();
    int sink = 0;
    std::vector<std::string> errors;
};

TEST_F(InputBindingsTest, TheShippedFileLoadsCleanAndSaysWhatTheDefaultsSay) {
    std::vector<DataError> problems;
    InputBindings shipped =
        InputBindings::LoadFile(std::string(QV_TEST_DATA_DIR) + "/input/bindings.json", problems);
    // Every problem becomes a failure of its own, so one run shows all mistakes in the file.
    for (const DataError& p : problems) ADD_FAILURE() << p.ToString();
    // The defaults are what a broken file falls back to: they must not ride differently from the file.
    const InputBindings defaults = InputBindings::Defaults();
    // Equal sizes, together with finding each default name in the loop, mean that the file has no
    // extra action either.
    ASSERT_EQ(shipped.actions.size(), defaults.actions.size());
    for (auto& [name, binding] : defaults.actions) {
        SCOPED_TRACE(name);
        // Stops before at(), which throws when the name is missing.
        ASSERT_TRUE(shipped.actions.count(name));
        EXPECT_EQ(shipped.actions.at(name), binding);
    }
}

TEST_F(InputBindingsTest, AFileRebindsTheActionsItNamesAndLeavesTheRest) {
    // Names two actions only. All the others, such as cancel and pause, have to keep their
    // defaults.
    WriteFile(R"({"version": 1, "actions": {
        "ui_submit": {"keys": ["X"], "buttons": ["Y"]},
        "gas": {"keys": ["Up"], "axes": [{"axis": "RightY", "direction": -1, "threshold": 0.6}]}}})");
    EXPECT_TRUE(input->LoadBindingsFile(path).empty());
    EXPECT_TRUE(errors.empty());

    input->KeyDown(Key::X);
    EXPECT_TRUE(input->ActionPressed(Input::ACTION_UI_SUBMIT));
    // Enter goes down before X comes up, so when the check runs Enter is the only one of the two
    // still held. It stays down until the end of the test.
    input->KeyDown(Key::Enter);
    input->KeyUp(Key::X);
    EXPECT_FALSE(input->ActionHeld(Input::ACTION_UI_SUBMIT)) << "Enter is no longer bound";
    input->KeyDown(Key::W);
    EXPECT_FALSE(input->ActionHeld(Input::ACTION_GAS)) << "gas got exactly the file's binding";
    input->KeyDown(Key::Escape);
    // Escape serves two actions by default, cancel here and pause below, and a single press must
    // reach both.
    EXPECT_TRUE(input->ActionHeld(Input::ACTION_UI_CANCEL))
        << "an action the file leaves out keeps its default";
    EXPECT_TRUE(input->ActionHeld(Input::ACTION_PAUSE));

    // No file at all is no problem: the defaults.
    std::filesystem::remove(path);
    // Loading with no file does more than leave things alone: it takes back the bindings set by
    // the earlier file.
    EXPECT_TRUE(input->LoadBindingsFile(path).empty());
    EXPECT_TRUE(errors.empty());
    // Enter is not pressed anew. The state of an action follows from the keys held now and the
    // bindings in force, so it changes when the bindings do.
    EXPECT_TRUE(input->ActionHeld(Input::ACTION_UI_SUBMIT)) << "Enter, held, is submit again";
}

TEST_F(InputBindingsTest, ABadFileIsReportedWithItsPlaceAndTheDefaultsStay) {
    struct Case {
        const char* what;
        const char* text;
        const char* place;
        const char* problem;  // part of the message
        const char* instead;  // what it says the game does instead
        // False where the whole file is refused. True where only one action is bad, because the
        // valid one beside it must still take effect.
        bool submitRebound;   // the good action beside the bad one still applied
    };
    const char* good = R"("ui_submit": {"keys": ["X"]})";
    // Puts a bad entry after the good one in an otherwise valid file, so the only mistake is the
    // one passed in.
    auto withGood = [&](const std::string& bad) {
        return std::string(R"({"version": 1, "actions": {)") + good + ", " + bad + "}}";
    };
    // These strings are named variables because Case holds bare pointers into them, which must
    // remain valid while the loop runs.
    const std::string unknownKey = withGood(R"("gas": {"keys": ["Up", "Jump"]})");
    const std::string unknownAction = withGood(R"("gass": {"keys": ["G"]})");
    const std::string unknownField = withGood(R"("gas": {"key": ["G"]})");
    const std::string badDirection = withGood(R"("gas": {"axes": [{"axis": "LeftY", "direction": 0}]})");
    // The direction is left out here and draws no complaint, so the threshold of 1.5 is the only
    // problem.
    const std::string badThreshold = withGood(R"("gas": {"axes": [{"axis": "LeftY", "threshold": 1.5}]})");
    // Mistakes in the file as a whole refuse all of it, with an empty place or one at the top
    // level. Mistakes inside one action cost only that action: in ["Up", "Jump"] the first key is
    // known, so the place ends in "keys/1".
    for (const Case& c : {
             Case{"not JSON", R"({"version": 1, "actions": {)", "", "invalid JSON at line 1",
                  "every action keeps", false},
             Case{"not an object", "[1, 2]", "", "expected a bindings object", "every action keeps", false},
             Case{"newer version", R"({"version": 2, "actions": {}})", "/version", "newer than this game",
                  "every action keeps", false},
             Case{"no actions", R"({"version": 1})", "", "expected \"actions\"", "every action keeps", false},
             Case{"unknown top key", R"({"version": 1, "actions": {}, "mouse": 1})", "/mouse", "unknown key",
                  "every action keeps", false},
             Case{"unknown key name", unknownKey.c_str(), "/actions/gas/keys/1", "unknown key name 'Jump'",
                  "\"gas\" keeps its default", true},
             Case{"unknown action", unknownAction.c_str(), "/actions/gass", "unknown action", "left out",
                  true},
             Case{"unknown field", unknownField.c_str(), "/actions/gas/key", "unknown field 'key'",
                  "\"gas\" keeps its default", true},
             Case{"axis direction", badDirection.c_str(), "/actions/gas/axes/0/direction", "expected 1",
                  "\"gas\" keeps its default", true},
             Case{"axis threshold", badThreshold.c_str(), "/actions/gas/axes/0/threshold", "at most 1",
                  "\"gas\" keeps its default", true},
         }) {
        SCOPED_TRACE(c.what);
        errors.clear();
        // Without this, the X bound to submit by an earlier case could still be there and hide a
        // file that was not applied.
        input->ResetBindings();
        WriteFile(c.text);
        const std::vector<DataError> problems = input->LoadBindingsFile(path);
        // An ASSERT, as problems[0] is read right after. It also limits each mistake to one
        // report.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].file, path);
        EXPECT_EQ(problems[0].place, c.place);
        EXPECT_NE(problems[0].problem.find(c.problem), std::string::npos) << problems[0].problem;
        EXPECT_NE(problems[0].problem.find(c.instead), std::string::npos)
            << "says what the game does instead: " << problems[0].problem;
        ASSERT_EQ(errors.size(), 1u) << "logged";
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];

        // Holds in every case, even for the mistakes that have nothing to do with gas. A list of
        // keys with one bad name is refused whole, so "Up" alone does not replace the default.
        EXPECT_EQ(*input->FindBinding(Input::ACTION_GAS),
                  InputBindings::Defaults().actions.at(Input::ACTION_GAS))
            << "the bad action keeps its default";
        const ActionBinding* submit = input->FindBinding(Input::ACTION_UI_SUBMIT);
        // Compares in both directions: submit must be exactly X when the file was applied in part,
        // and must not be when it was refused.
        EXPECT_EQ(submit->keys == std::vector<Key>{Key::X}, c.submitRebound);
        // An unknown action is left out altogether and does not become a new entry that nothing
        // reads.
        EXPECT_EQ(input->FindBinding("gass"), nullptr);
    }
}

}  // namespace
}  // namespace qv
