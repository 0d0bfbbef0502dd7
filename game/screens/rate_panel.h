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
    static constexpr const char* STORE_URL_PREFIX = "market://details?id=";
    static constexpr float MAYBE_LATER_DELAY = 2.0f;  // game seconds

    Ref<Button> buttonRate;
    Ref<Object> buttonMaybeLate;
    std::string packageIdentifier = "com.quorvane.game";  // the game's page in the store

    static void Reflect(Fields<RatePanel>& f) {
        f.Field("buttonRate", &RatePanel::buttonRate);
        f.Field("buttonMaybeLate", &RatePanel::buttonMaybeLate);
        f.Field("packageIdentifier", &RatePanel::packageIdentifier);
        f.Action("OnclickRate", &RatePanel::OnclickRate);
        f.Action("OnclickMaybeLate", &RatePanel::OnclickMaybeLate);
    }

    std::string StoreUrl() const { return STORE_URL_PREFIX + packageIdentifier; }

    void OnclickRate();
    void OnclickMaybeLate();

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    Routine ShowMaybeLater();
};

}  // namespace qv
