// The lucky wheel screen: the spin button, the label of the spin state ("3 spin", "Free", or the wait until
// the next free spin as "h:m:s") and the video mark shown when the next spin needs a video.
//
// A spin costs a stored spin first, else the free spin once every GameplayManager::TIME_FREE_SPIN hours,
// else a rewarded video. While the wheel turns the spin button is off and `panel` blocks input.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace qv {

class DataFuture;

class SpinPanel : public Component {
  public:
    static constexpr const char* LASTTIMESPINFREE = "LASTTIMESPINFREE";
    static constexpr const char* FREE_TEXT = "Free";
    static constexpr float COUNTDOWN_STEP = 1.0f;  // real seconds between refreshes of the wait shown

    Ref<DataFuture> dataFuture;
    Ref<Button> SpinBtton;
    Ref<Button> backButton;
    Ref<Text> textTime;
    Ref<Object> adsImage;  // the next spin needs a video
    Ref<Object> panel;     // blocks input while the wheel turns
    std::string spinSound = "spin";

    // Defined with the code: the fields name screen parts that refer back to this one.
    static void Reflect(Fields<SpinPanel>& f);

    void OnclickSpinButton();
    void OnClickBackButton();
    void CheckFree();
    // Whether a spin is waiting: a stored spin, or the free spin is due.
    bool CheckNoti();
    void SpinRotate();
    void SpinDone();
    void RefreshText();

    bool freeSpin() const { return freeSpin_; }

    void OnCreated() override;
    void OnEnabled() override;

  private:
    Routine Countdown();
    void StartCountdown();
    // Whether the free spin is due; if not, the wait left as "h:m:s" in `wait`.
    bool FreeSpinDue(std::string* wait);

    bool freeSpin_ = false;
};

}  // namespace qv
