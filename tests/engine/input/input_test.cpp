/*
 * Checks how key, gamepad, pointer and scripted events become actions, and how those states change
 * when a frame passes. The fixture puts one Input system on a real Engine; tests feed it events
 * directly and read actions back at once, often as a three-character string. Engine::Frame clears
 * the pressed and released marks, so where a test calls it decides what it sees. Calls going out
 * to the platform are recorded as text by a backend on the test's stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"

namespace qv {
namespace {

// Keeps calls in order as text, so one comparison also catches a call too many. std::to_string
// prints a float with six decimals, so a strength of 0.5 is recorded as 0.500000.
struct RecordingBackend : InputBackend {
    std::vector<std::string> calls;
    void Rumble(int pad, float low, float high, int ms) override {
        calls.push_back("rumble " + std::to_string(pad) + " " + std::to_string(low) + " " +
                        std::to_string(high) + " " + std::to_string(ms));
    }
    void SetTextInput(bool active) override { calls.push_back(active ? "text on" : "text off"); }
};

class InputTest : public ::testing::Test {
  protected:
    // Must stay declared before input, whose initialiser calls AddSystem on it. The engine takes
    // ownership, so input is a borrowed pointer that lives as long as the engine.
    Engine engine;
    Input* input = engine.AddSystem(std::make_unique<Input>());

    // held / pressed / released of an action, as one string for readable expectations.
    std::string State(const std::string& action) const {
        return std::string(input->ActionHeld(action) ? "H" : "-") +
               (input->ActionPressed(action) ? "P" : "-") + (input->ActionReleased(action) ? "R" : "-");
    }
};

TEST_F(InputTest, KeysDriveActionsOverFrames) {
    // Rows share one Input and run in order, so each press row is followed by its lift; a key left
    // down would stay held in the rows after it.
    struct Step {
        const char* what;
        Key key;
        bool down;
        const char* action;
        const char* during;  // state in the frame the event arrives
        const char* after;   // state in the next frame
    };
    for (Step s : {Step{"W is gas", Key::W, true, Input::ACTION_GAS, "HP-", "H--"},
                   Step{"W lifted", Key::W, false, Input::ACTION_GAS, "--R", "---"},
                   Step{"S is brake", Key::S, true, Input::ACTION_BRAKE, "HP-", "H--"},
                   Step{"S lifted", Key::S, false, Input::ACTION_BRAKE, "--R", "---"},
                   Step{"A leans back", Key::A, true, Input::ACTION_LEAN_BACK, "HP-", "H--"},
                   Step{"A lifted", Key::A, false, Input::ACTION_LEAN_BACK, "--R", "---"},
                   Step{"Right leans forward", Key::Right, true, Input::ACTION_LEAN_FORWARD, "HP-", "H--"},
                   Step{"Right lifted", Key::Right, false, Input::ACTION_LEAN_FORWARD, "--R", "---"},
                   Step{"Escape pauses", Key::Escape, true, Input::ACTION_PAUSE, "HP-", "H--"},
                   Step{"Escape lifted", Key::Escape, false, Input::ACTION_PAUSE, "--R", "---"}}) {
        SCOPED_TRACE(s.what);
        s.down ? input->KeyDown(s.key) : input->KeyUp(s.key);
        EXPECT_EQ(State(s.action), s.during);
        EXPECT_EQ(input->KeyPressed(s.key), s.down);
        engine.Frame(0.025f);
        EXPECT_EQ(State(s.action), s.after);
        EXPECT_EQ(input->KeyHeld(s.key), s.down);
    }

    // Two keys on one action: it is held until the last one lifts.
    input->KeyDown(Key::Up);
    input->KeyDown(Key::W);
    input->KeyUp(Key::Up);
    // Clears the press mark left by Up, so the next check sees the steady state with W alone.
    engine.Frame(0.025f);
    EXPECT_EQ(State(Input::ACTION_GAS), "H--");
    input->KeyUp(Key::W);
    EXPECT_EQ(State(Input::ACTION_GAS), "--R");

    // A tap inside one frame is still seen.
    engine.Frame(0.025f);
    input->KeyDown(Key::P);
    input->KeyUp(Key::P);
    EXPECT_EQ(State(Input::ACTION_PAUSE), "-PR");
    engine.Frame(0.025f);
    EXPECT_EQ(State(Input::ACTION_PAUSE), "---");
}

TEST_F(InputTest, BindingsChangeAtRunTimeAndLoadFromData) {
    ActionBinding space;
    space.keys = {Key::Space};
    input->SetBinding(Input::ACTION_GAS, space);
    // The new binding replaces the old one, so W stops driving gas. W nevertheless stays down,
    // which the check after ResetBindings depends on.
    input->KeyDown(Key::W);
    EXPECT_FALSE(input->ActionHeld(Input::ACTION_GAS));
    input->KeyDown(Key::Space);
    EXPECT_EQ(State(Input::ACTION_GAS), "HP-");
    input->KeyUp(Key::Space);

    ActionBinding wheelie;
    ReadContext ctx("settings/bindings.json");
    ASSERT_TRUE(FromJson(Json::parse(R"({"keys": ["Q"], "axes": [{"axis": "RightY", "direction": -1}]})"),
                         wheelie, ctx));
    input->SetBinding("wheelie", wheelie);
    input->KeyDown(Key::Q);
    EXPECT_TRUE(input->ActionHeld("wheelie"));

    ActionBinding bad;
    ReadContext badCtx("settings/bindings.json");
    EXPECT_FALSE(FromJson(Json::parse(R"({"keys": ["Up", "Jump"]})"), bad, badCtx));
    EXPECT_EQ(badCtx.error()->place, "/keys/1");
    EXPECT_NE(badCtx.error()->problem.find("unknown key name 'Jump'"), std::string::npos);

    input->ResetBindings();
    EXPECT_TRUE(input->ActionHeld(Input::ACTION_GAS));  // W is held, and W is gas again
    EXPECT_EQ(input->FindBinding("wheelie"), nullptr);

    // Scripted rides drive the same actions.
    input->PressAction(Input::ACTION_LEAN_BACK);
    EXPECT_EQ(State(Input::ACTION_LEAN_BACK), "HP-");
    input->ReleaseAction(Input::ACTION_LEAN_BACK);
    EXPECT_EQ(State(Input::ACTION_LEAN_BACK), "-PR");
}

TEST_F(InputTest, GamepadTriggersSticksAndHotPlug) {
    RecordingBackend backend;
    // Input outlives this local backend, since the fixture's engine is destroyed after the test
    // body ends, so the pointer is reset to null before returning.
    input->SetBackend(&backend);
    input->Vibrate(0.3f);
    EXPECT_TRUE(backend.calls.empty());  // no gamepad: nothing, and no error

    input->GamepadAdded(4, "pad");
    // The threshold for a trigger lies between the two values: 0.2 leaves gas alone, 0.8 holds it.
    input->GamepadAxisChanged(4, GamepadAxis::RightTrigger, 0.2f);
    EXPECT_FALSE(input->ActionHeld(Input::ACTION_GAS));
    input->GamepadAxisChanged(4, GamepadAxis::RightTrigger, 0.8f);
    EXPECT_TRUE(input->ActionHeld(Input::ACTION_GAS));
    input->GamepadButtonChanged(4, GamepadButton::B, true);
    EXPECT_TRUE(input->ActionHeld(Input::ACTION_BRAKE));

    // Inside the dead zone a stick reads zero; beyond it the travel is stretched back to 0..1.
    input->GamepadAxisChanged(4, GamepadAxis::LeftX, -0.2f);
    EXPECT_EQ(input->GamepadAxisValue(4, GamepadAxis::LeftX), 0.0f);
    EXPECT_FALSE(input->ActionHeld(Input::ACTION_LEAN_BACK));
    input->GamepadAxisChanged(4, GamepadAxis::LeftX, -1.0f);
    // Pad -1 names no particular gamepad and reads the one connected. Full travel must still come
    // out as -1 after the dead zone is taken out.
    EXPECT_FLOAT_EQ(input->GamepadAxisValue(-1, GamepadAxis::LeftX), -1.0f);
    EXPECT_TRUE(input->ActionHeld(Input::ACTION_LEAN_BACK));
    EXPECT_FALSE(input->ActionHeld(Input::ACTION_LEAN_FORWARD));

    input->Vibrate(0.25f, 0.5f);
    // 0.25 seconds becomes 250 ms and the one strength goes to both low and high. The list has a
    // single entry because Vibrate without a gamepad sent nothing.
    EXPECT_EQ(backend.calls, std::vector<std::string>{"rumble 4 0.500000 0.500000 250"});

    // Unplugged while held: everything it drove lets go.
    engine.Frame(0.025f);
    input->GamepadRemoved(4);
    EXPECT_EQ(State(Input::ACTION_GAS), "--R");
    EXPECT_EQ(State(Input::ACTION_LEAN_BACK), "--R");
    EXPECT_FALSE(input->hasGamepad());
    input->SetBackend(nullptr);
}

TEST_F(InputTest, MouseIsPointerZeroAndEachFingerItsOwnPointer) {
    input->MouseButtonDown(Input::MOUSE_LEFT, {10, 20});
    // Fingers take the lowest free pointer id from 1 up: 900 and 901 get 1 and 2, and 902 gets 1
    // once 900 has lifted. An id kept past its finger's lift can therefore mean another finger.
    input->FingerDown(900, {100, 100});
    input->FingerDown(901, {200, 100});
    ASSERT_EQ(input->pointers().size(), 3u);
    EXPECT_NE(input->FindPointer(0), nullptr);
    EXPECT_EQ(input->FindPointer(1)->position, (Vec2{100, 100}));
    EXPECT_EQ(input->FindPointer(2)->position, (Vec2{200, 100}));
    input->FingerUp(900, {100, 100});
    input->FingerDown(902, {300, 300});  // the freed id is taken again
    EXPECT_EQ(input->FindPointer(1)->position, (Vec2{300, 300}));
    // Counts fingers 901 and 902 and leaves out the mouse, though its button is still down.
    EXPECT_EQ(input->touchCount(), 2);

    // Losing the window's focus lets every key and pointer go.
    input->KeyDown(Key::W);
    input->ReleaseAll();
    EXPECT_TRUE(input->pointers().empty());
    EXPECT_EQ(State(Input::ACTION_GAS), "-PR");
}

TEST_F(InputTest, TypingIntoAFieldDrivesNoAction) {
    RecordingBackend backend;
    input->SetBackend(&backend);
    input->SetTextInputActive(true);
    input->KeyDown(Key::W);
    // The raw key is tracked during typing and only the mapping to actions is held back, so gas
    // becomes held when typing ends with W still down and no new event.
    EXPECT_TRUE(input->KeyHeld(Key::W));
    EXPECT_FALSE(input->ActionHeld(Input::ACTION_GAS));
    input->SetTextInputActive(false);
    EXPECT_TRUE(input->ActionHeld(Input::ACTION_GAS));
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"text on", "text off"}));
    input->SetBackend(nullptr);
}

}  // namespace
}  // namespace qv
