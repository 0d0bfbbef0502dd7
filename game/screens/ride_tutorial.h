// The first ride's lessons, on map 1 for a new player and never again: hold the gas, lean to keep the
// wheels down, and flip in the air for time off the clock. Each lesson points at its button with the
// tutorial highlight (which lets every touch through to the button below) and a line of text, and moves on
// when the player has done it. The lessons end for good once the last is over or map 1 is won; a crash
// puts them away until the next try.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screens/tutorial_control.h"

namespace qv {

class MotoController;

class RideTutorial : public Component {
  public:
    static constexpr int TUTORIAL_MAP = 1;
    static constexpr float FLIGHT_SECONDS = 0.3f;  // in the air this long: a jump the flip lesson speaks of

    enum class Lesson { None, Gas, Lean, Flip };

    Ref<TutorialControl> tutorial;  // its object is the overlay, off until the first lesson
    Ref<Text> hint;
    Ref<Button> gasButton;
    Ref<Button> leanButton;  // lean back: the flip's button too
    std::string gasHint = "Hold GAS to ride";
    std::string leanHint = "Lean to keep both wheels on the ground";
    std::string flipHint = "In the air, hold LEAN BACK to flip!";
    float gasSeconds = 1.0f;   // s of held gas that pass the first lesson
    float leanSeconds = 0.6f;  // s of leaning that pass the second
    float flipSeconds = 5.0f;  // s the last lesson shows for at most

    template <class F>
    static void Reflect(F& f) {
        f.Field("tutorial", &RideTutorial::tutorial);
        f.Field("hint", &RideTutorial::hint);
        f.Field("gasButton", &RideTutorial::gasButton);
        f.Field("leanButton", &RideTutorial::leanButton);
        f.Field("gasHint", &RideTutorial::gasHint);
        f.Field("leanHint", &RideTutorial::leanHint);
        f.Field("flipHint", &RideTutorial::flipHint);
        f.Field("gasSeconds", &RideTutorial::gasSeconds, "s");
        f.Field("leanSeconds", &RideTutorial::leanSeconds, "s");
        f.Field("flipSeconds", &RideTutorial::flipSeconds, "s");
    }

    // A ride of `map` is under way (after its countdown): the lessons start if this is the first map of a
    // player who has not had them.
    void Begin(int map);
    Lesson lesson() const { return lesson_; }

    void OnCreated() override;
    void Frame() override;
    void OnDisabled() override;

  private:
    void Show(Lesson lesson);
    void Hide();
    void Done();
    static MotoController* Bike();

    Lesson lesson_ = Lesson::None;
    float progress_ = 0.0f;  // s of the lesson's move done, or shown for the last one
    bool flew_ = false;      // the bike has been in the air during the flip lesson
};

}  // namespace qv
