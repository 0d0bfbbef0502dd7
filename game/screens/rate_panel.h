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
    // The page shipped with the game (under the data folder) that the rate button opens unless a store page
    // is set.
    static constexpr const char* SHIPPED_PAGE = "web/rate.html";

    // The game's store page, where a player rates it: $QV_STORE_URL, else this field of the template, else
    // the page shipped with the game. Only http(s) and file addresses are opened.
    std::string storeUrl;

    template <class F>
    static void Reflect(F& f) {
        f.Field("buttonRate", &RatePanel::buttonRate);
        f.Field("buttonMaybeLate", &RatePanel::buttonMaybeLate);
        f.Field("storeUrl", &RatePanel::storeUrl);
        f.Action("OnclickRate", &RatePanel::OnclickRate);
        f.Action("OnclickMaybeLate", &RatePanel::OnclickMaybeLate);
    }

    // The address the rate button opens.
    std::string StorePage();
    void OnclickRate();
    void OnclickMaybeLate();

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    Routine ShowMaybeLater();
};

}  // namespace qv
