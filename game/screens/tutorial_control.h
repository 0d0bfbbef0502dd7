// A hint over one button: a highlighted copy laid exactly over the real button, which passes a tap on to it.
// The overlay does not hide itself; the layout's own listeners on the highlight do that.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"

namespace qv {

class TutorialControl : public Component {
  public:
    Ref<Object> tutorialPanel;
    Ref<Button> tutorialBtn;  // the highlight, inside tutorialPanel
    Ref<Button> testBtn;      // the real button the hint points at

    template <class F>
    static void Reflect(F& f) {
        f.Field("tutorialPanel", &TutorialControl::tutorialPanel);
        f.Field("tutorialBtn", &TutorialControl::tutorialBtn);
        f.Field("testBtn", &TutorialControl::testBtn);
    }

    void SetTutorial(Button* target);

    void OnStarted() override;
};

}  // namespace qv
