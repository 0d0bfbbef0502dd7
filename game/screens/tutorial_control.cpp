#include "game/screens/tutorial_control.h"

#include "engine/object.h"
#include "engine/ui/rect.h"
#include "game/screens/screen_util.h"

namespace qv {

void TutorialControl::OnStarted() {
    screen::SetShown(tutorialPanel, false);
    SetTutorial(testBtn.Get());
}

void TutorialControl::SetTutorial(Button* target) {
    screen::SetShown(tutorialPanel, true);
    Button* highlight = tutorialBtn.Get();
    if (!highlight || !target) return;
    // Only the run-time listeners go: the layout's own (hiding the overlay) stay.
    highlight->onClick.RemoveAllListeners();
    Ref<Button> real = target->refAs<Button>();
    highlight->onClick.AddListener([real] {
        if (real) real->onClick.Invoke();
    });
    Rect* from = target->object().GetComponent<Rect>();
    Rect* to = highlight->object().GetComponent<Rect>();
    if (!from || !to) return;
    // Same size and pivot, then the same place on the canvas: the copy covers the real button exactly.
    to->size = from->CanvasBox().size();
    to->anchorMin = to->anchorMax = {0.5f, 0.5f};
    to->pivot = from->pivot;
    to->SetCanvasPosition(from->CanvasPosition());
}

}  // namespace qv
