// The rate prompt over the victory screen: a pulsing rate button that opens the game's store page and stops
// every later prompt, and a maybe-later button that shows after 2 seconds.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/ui/button.h"

namespace qv {

class RatePanel : public Component {
  public:
    static constexpr float MAYBE_LATER_DELAY = 2.0f;  // game seconds

    Ref<Button> buttonRate;
    Ref<Object> buttonMaybeLate;
    // The game's web page, where a desktop player rates it; set in the template. Only http(s) addresses
    // are opened.
    std::string storeUrl;

    static void Reflect(Fields<RatePanel>& f) {
        f.Field("buttonRate", &RatePanel::buttonRate);
        f.Field("buttonMaybeLate", &RatePanel::buttonMaybeLate);
        f.Field("storeUrl", &RatePanel::storeUrl);
        f.Action("OnclickRate", &RatePanel::OnclickRate);
        f.Action("OnclickMaybeLate", &RatePanel::OnclickMaybeLate);
    }

    void OnclickRate();
    void OnclickMaybeLate();

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    Routine ShowMaybeLater();
};

}  // namespace qv
