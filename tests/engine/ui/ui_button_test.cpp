/*
 * Drives buttons and an input field through simulated mouse, finger and key events and checks what
 * their listeners report. The fixture builds an engine with an input system, an interface system
 * and one canvas; events enter through the input and reach the widgets at once, without a frame
 * being run. Listeners append short strings to one shared log, so a test compares both which
 * events came and their order. Layout listeners are read from JSON in two steps: reading queues
 * the references to other components, and resolving binds them once the ids are known.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_dispatcher.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "recording_painter.h"

namespace qv {
namespace {

// Global because the probe's methods and the buttons' lambdas all write to it. It outlives the
// fixture, so SetUp empties it before each test.
std::vector<std::string> gLog;

// A screen component whose methods a layout names as button listeners.
struct PanelProbe : Component {
    // The strings given here are the names a layout's "action" has to match; one wrong letter
    // makes the binding fail.
    static void Reflect(Fields<PanelProbe>& f) {
        f.Action("OnClickPlay", &PanelProbe::OnClickPlay);
        f.Action("AddSpeed", &PanelProbe::AddSpeed);
    }
    void OnClickPlay() { gLog.push_back("data:play"); }
    void AddSpeed() { gLog.push_back("data:gas"); }
};

// Resolves component ids the way a template does, after the whole document is read.
struct DocumentContext : ReadContext {
    using ReadContext::ReadContext;
    // Filled in by the test itself, and needed only by the time Resolve runs.
    std::map<std::string, Component*> ids;
    std::vector<std::pair<std::string, std::function<bool(Component*)>>> pending;
    // Accepts every id for now, so a reference may come before the component it names; an unknown
    // one is reported by Resolve.
    bool ReferComponent(const std::string& id, std::function<bool(Component*)> assign) override {
        pending.emplace_back(id, std::move(assign));
        return true;
    }
    // Fails at the first reference that cannot be bound, either because the id is unknown or
    // because the assign callback refuses the component. Both cases give the same message, which
    // names the id and not the action.
    bool Resolve() {
        for (auto& [id, assign] : pending) {
            auto it = ids.find(id);
            if (it == ids.end() || !assign(it->second)) return Fail("cannot refer to '" + id + "'");
        }
        return true;
    }
};

// Members are built in declaration order, and each relies on those before it: the scene and both
// systems on the engine, the interface system on the input, the canvas on the scene. Tests place
// things in reference pixels and convert them to window pixels with Px.
class UiButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gLog.clear();
        RegisterEngineComponents(ComponentRegistry::Global());
        ComponentRegistry::Global().Add<PanelProbe>("PanelProbe");
        // A 960 pixel high window against 1080 reference pixels gives the factor 8/9 that Px
        // applies.
        ui->SetWindowSize({1280, 960});
        canvas->AddComponent<Canvas>();
    }

    // A button of 200×200 reference pixels with its top-left corner at `at`.
    Button* MakeButton(const std::string& name, Vec2 at, Object* parent = nullptr) {
        Object* o = scene.CreateObject(name, parent ? parent : canvas);
        Rect* r = o->AddComponent<Rect>();
        // With anchors and pivot all at the top-left corner, the anchored position is simply the
        // offset from there, x to the right and y down.
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->size = {200, 200};
        r->anchoredPosition = at;
        o->AddComponent<Image>();
        Button* b = o->AddComponent<Button>();
        // The name is captured by value, since the listeners run long after this call's parameter
        // is gone.
        b->onPress.AddListener([name] { gLog.push_back(name + ":press"); });
        b->onRelease.AddListener([name] { gLog.push_back(name + ":release"); });
        b->onClick.AddListener([name] { gLog.push_back(name + ":click"); });
        return b;
    }
    // Window pixels of a reference point.
    Vec2 Px(Vec2 reference) const { return reference * (960.0f / 1080.0f); }

    Engine engine;
    Scene& scene = engine.CreateScene("Home");
    Input* input = engine.AddSystem(std::make_unique<Input>());
    UiSystem* ui = engine.AddSystem(std::make_unique<UiSystem>(engine, input));
    Object* canvas = scene.CreateObject("Canvas");
    using Log = std::vector<std::string>;
};

TEST_F(UiButtonTest, PressReleaseClickAndReleaseOutsideAndBlockedDispatcher) {
    MakeButton("play", {100, 100});
    Object* dispatcherObject = scene.CreateObject("EventSystem");
    auto* dispatcher = dispatcherObject->AddComponent<InputDispatcher>();

    // Reference point (150, 150) lies in the button's box from 100 to 300. The press is logged
    // straight from this call.
    input->MouseButtonDown(Input::MOUSE_LEFT, Px({150, 150}));
    EXPECT_EQ(gLog, Log{"play:press"});
    input->MouseMove(Px({160, 170}));
    // The pointer moved but is still over the same button, so it clicks, and the release is
    // reported before the click.
    input->MouseButtonUp(Input::MOUSE_LEFT, Px({160, 170}));
    EXPECT_EQ(gLog, (Log{"play:press", "play:release", "play:click"}));

    // Dragged off before letting go: released, not clicked.
    gLog.clear();
    input->MouseButtonDown(Input::MOUSE_LEFT, Px({150, 150}));
    input->MouseMove(Px({900, 900}));
    input->MouseButtonUp(Input::MOUSE_LEFT, Px({900, 900}));
    EXPECT_EQ(gLog, (Log{"play:press", "play:release"}));

    // A press that starts outside and ends on the button is nothing.
    gLog.clear();
    input->MouseButtonDown(Input::MOUSE_LEFT, Px({900, 900}));
    input->MouseButtonUp(Input::MOUSE_LEFT, Px({150, 150}));
    EXPECT_TRUE(gLog.empty());

    // With the dispatcher off nothing reaches any canvas; disabling its object works the same.
    for (bool viaObject : {false, true}) {
        // The component is switched on again first, so that in the second pass only the inactive
        // object can be what blocks.
        if (viaObject) {
            dispatcher->SetEnabled(true);
            dispatcherObject->SetActive(false);
        } else {
            dispatcher->SetEnabled(false);
        }
        EXPECT_TRUE(ui->inputBlocked());
        input->MouseButtonDown(Input::MOUSE_LEFT, Px({150, 150}));
        input->MouseButtonUp(Input::MOUSE_LEFT, Px({150, 150}));
        // Touch is tried as well as the mouse, since both have to be stopped.
        input->FingerDown(7, Px({150, 150}));
        input->FingerUp(7, Px({150, 150}));
        EXPECT_TRUE(gLog.empty());
    }
    // The component was already enabled again in the second pass, so activating the object is
    // enough to lift the block.
    dispatcherObject->SetActive(true);
    EXPECT_FALSE(ui->inputBlocked());

    // Blocked mid-press: the held button is let go when the finger lifts, but there is no click.
    input->FingerDown(3, Px({150, 150}));
    // The press went through before the block, so the button still has to get its release;
    // otherwise it would stay held.
    dispatcher->SetEnabled(false);
    input->FingerUp(3, Px({150, 150}));
    EXPECT_EQ(gLog, (Log{"play:press", "play:release"}));
}

TEST_F(UiButtonTest, TwoFingersHoldGasAndLeanAtOnce) {
    Button* gas = MakeButton("gas", {1500, 800});
    Button* lean = MakeButton("lean", {100, 800});
    // Each finger lands in the middle of its own button, and each button is held by its own id.
    input->FingerDown(1001, Px({1600, 900}));
    input->FingerDown(1002, Px({200, 900}));
    EXPECT_TRUE(gas->isPressed());
    EXPECT_TRUE(lean->isPressed());
    EXPECT_EQ(input->touchCount(), 2);
    EXPECT_EQ(gLog, (Log{"gas:press", "lean:press"}));

    // The lean finger slides off and lifts; gas stays held.
    input->FingerMove(1002, Px({700, 500}));
    input->FingerUp(1002, Px({700, 500}));
    EXPECT_TRUE(gas->isPressed());
    EXPECT_FALSE(lean->isPressed());
    input->FingerUp(1001, Px({1600, 900}));
    // Lean gets no click because its finger lifted elsewhere; gas was held and let go in place, so
    // it gets both.
    EXPECT_EQ(gLog, (Log{"gas:press", "lean:press", "lean:release", "gas:release", "gas:click"}));

    // Hiding the HUD while gas is held lets gas go, so the bike does not keep accelerating.
    gLog.clear();
    input->FingerDown(5, Px({1600, 900}));
    // Deactivating the object releases the button at once, and without a click.
    gas->object().SetActive(false);
    EXPECT_EQ(gLog, (Log{"gas:press", "gas:release"}));
    // The finger is still down after the button has gone; lifting it must not report a second
    // release.
    input->FingerUp(5, Px({1600, 900}));
    EXPECT_EQ(gLog.size(), 2u);
}

TEST_F(UiButtonTest, RemovingRunTimeListenersLeavesTheLayoutsOwn) {
    Object* panel = scene.CreateObject("HomePanel");
    auto* probe = panel->AddComponent<PanelProbe>();
    Button* play = MakeButton("play", {100, 100});

    DocumentContext ctx("screens/home.json");
    ctx.ids["panel"] = probe;
    Json fields = Json::parse(R"({"onClick": [{"target": "panel", "action": "OnClickPlay"}],
                                  "onPress": [{"target": "panel", "action": "AddSpeed"}]})");
    // Read only queues the two references in the context. They are bound by Resolve on the next
    // line, so the order of these two checks matters.
    ASSERT_TRUE(FieldTableOf<Button>().Read(play, fields, ctx)) << ctx.error()->ToString();
    ASSERT_TRUE(ctx.Resolve()) << ctx.error()->ToString();

    // Removes the click listener MakeButton added but not the one from the layout. The press and
    // release listeners belong to other events and stay.
    play->onClick.RemoveAllListeners();
    play->onClick.AddListener([] { gLog.push_back("tutorial:forward"); });
    input->MouseButtonDown(Input::MOUSE_LEFT, Px({150, 150}));
    input->MouseButtonUp(Input::MOUSE_LEFT, Px({150, 150}));
    // The layout's listeners run before those added in code, even though MakeButton added its own
    // first: "data:gas" comes ahead of "play:press".
    EXPECT_EQ(gLog, (Log{"data:gas", "play:press", "play:release", "data:play", "tutorial:forward"}));

    // The layout's listeners write back as they were read.
    WriteContext none;
    // The layout's entry is still there to be written after RemoveAllListeners, so saving the
    // button does not lose it.
    EXPECT_EQ(FieldTableOf<Button>().Write(play, none)["onClick"][0]["action"], "OnClickPlay");
}

TEST_F(UiButtonTest, ALayoutNamingAMissingActionFailsToLoad) {
    auto* probe = scene.CreateObject("HomePanel")->AddComponent<PanelProbe>();
    Button* play = MakeButton("play", {100, 100});
    struct Case {
        const char* json;
        const char* problem;
    };
    // The misspelt action passes Read and is turned down by Resolve, whose message names only the
    // id, hence 'panel'. The other two are malformed entries and already fail in Read.
    for (Case c : {Case{R"({"onClick": [{"target": "panel", "action": "OnClickPaly"}]})", "'panel'"},
                   Case{R"({"onClick": [{"target": "panel"}]})", "needs \"action\""},
                   Case{R"({"onClick": [{"target": "panel", "action": "OnClickPlay", "arg": 1}]})",
                        "unknown key 'arg'"}}) {
        // A fresh context for each case, so no error or queued reference is left over from the one
        // before.
        DocumentContext ctx("screens/home.json");
        ctx.ids["panel"] = probe;
        bool read = FieldTableOf<Button>().Read(play, Json::parse(c.json), ctx);
        // Resolve is skipped when reading has already failed, which keeps the first error as the
        // one examined below.
        ASSERT_FALSE(read && ctx.Resolve()) << c.json;
        EXPECT_NE(ctx.error()->ToString().find(c.problem), std::string::npos) << ctx.error()->ToString();
        // Problems found while reading name their place; a wrong action is refused once ids resolve.
        if (!read) {
            EXPECT_NE(ctx.error()->ToString().find("screens/home.json at /onClick/0"), std::string::npos)
                << ctx.error()->ToString();
        }
    }
}

TEST_F(UiButtonTest, NonInteractableButtonIgnoresPressesAndStillCoversWhatIsBelow) {
    Button* below = MakeButton("below", {100, 100});
    // Same place as the button before it, but created later and so on top.
    Button* locked = MakeButton("locked", {100, 100});
    locked->interactable = false;
    input->MouseButtonDown(Input::MOUSE_LEFT, Px({150, 150}));
    input->MouseButtonUp(Input::MOUSE_LEFT, Px({150, 150}));
    // Empty means two things: the locked button ignored the press, and the one below did not
    // receive it either.
    EXPECT_TRUE(gLog.empty());
    // The disabled colour reaches the image during a frame, so one is run before the tint is read.
    engine.Frame(0.025f);
    EXPECT_EQ(locked->object().GetComponent<Image>()->tint, locked->disabledColor);

    // A canvas group can do the same for a whole screen, or let pointers through to what is below.
    locked->interactable = true;
    auto* group = canvas->AddComponent<CanvasGroup>();
    // The button itself is interactable again, so now only the group on the canvas holds the press
    // back.
    group->interactable = false;
    input->MouseButtonDown(Input::MOUSE_LEFT, Px({150, 150}));
    input->MouseButtonUp(Input::MOUSE_LEFT, Px({150, 150}));
    EXPECT_TRUE(gLog.empty());
    group->interactable = true;
    // This group sits on the upper button alone; with its raycasts off the pointer passes through
    // to the button below. HandlerAt asks who would receive a press without making one.
    locked->object().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(ui->HandlerAt(Px({150, 150})), below);
}

TEST_F(UiButtonTest, InputFieldTakesTypedTextAndEndsTheEditOnEnterOrATapElsewhere) {
    Object* o = scene.CreateObject("name", canvas);
    Rect* r = o->AddComponent<Rect>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->size = {600, 100};
    auto* field = o->AddComponent<InputField>();
    Object* label = scene.CreateObject("label", o);
    Rect* labelRect = label->AddComponent<Rect>();
    // Anchored to all four sides with no extra size, so the label covers exactly the field.
    labelRect->anchorMin = {0, 0};
    labelRect->anchorMax = {1, 1};
    labelRect->size = {0, 0};
    field->textComponent = label->AddComponent<Text>()->refAs<Text>();
    field->characterLimit = 5;
    // Reads the text when the edit ends, so the log shows what a listener would find in the field
    // at that moment.
    field->onEndEdit.AddListener([field] { gLog.push_back("end:" + field->text); });
    MakeButton("ok", {1000, 100});

    input->FingerDown(1, Px({50, 50}));
    input->FingerUp(1, Px({50, 50}));
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(input->textInputActive());
    input->TextInput("Ré");
    // "Ré" leaves room for three more, so m, i and x get in while y and z do not. The result is
    // five characters but six bytes: the limit counts characters.
    input->TextInput("mi\nxyz");  // the line break is dropped, the limit cuts the rest
    EXPECT_EQ(field->text, "Rémix");
    // Two steps back leave "Rém"; Left puts the caret before the m, so the third Backspace takes
    // the é.
    input->KeyDown(Key::Backspace);
    input->KeyDown(Key::Backspace);
    input->KeyDown(Key::Left);
    input->KeyDown(Key::Backspace);  // the two-byte é goes whole
    EXPECT_EQ(field->text, "Rm");
    // Enter closes the edit and also switches text input off again.
    input->KeyDown(Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(input->textInputActive());
    EXPECT_EQ(gLog, Log{"end:Rm"});

    gLog.clear();
    input->FingerDown(1, Px({50, 50}));
    input->FingerUp(1, Px({50, 50}));
    // The field was focused anew with its old text kept, and typing goes on at the end: "Rm"
    // becomes "Rm!".
    input->TextInput("!");
    // The edit ends before the button reports its press, so a button's listener already finds the
    // finished text.
    input->FingerDown(1, Px({1100, 150}));  // the ok button
    EXPECT_EQ(gLog, (Log{"end:Rm!", "ok:press"}));
    // The label takes over the field's text during a frame, not while typing.
    engine.Frame(0.025f);
    EXPECT_EQ(field->textComponent->text, "Rm!");

    // Focused again, the caret stands after the text (three characters of half the font size each).
    input->FingerDown(2, Px({50, 50}));
    test::RecordingPainter painter(1280, 960);
    ui->DrawOverlay(painter);
    auto caret = painter.Of(test::RecordingPainter::Op::Triangles);
    // What remains is the caret alone, told apart by its black colour; the label is recorded as
    // Text and is not in this list.
    std::erase_if(caret, [](auto& op) { return op.color != Color::Black(); });  // the ok button's image
    ASSERT_EQ(caret.size(), 1u);
    // 3 × 24 = 72 reference pixels, which is 64 in this window, measured from the field's left
    // edge at 0.
    EXPECT_NEAR(caret[0].min.x, Px({3 * 24.0f, 0}).x, 0.01f);
}

}  // namespace
}  // namespace qv
