// The gift boxes screen. Opening it counts as the player having looked at the gifts: the gift dot starts
// its countdown again.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"

namespace qv {

class GiftPanel : public Component {
  public:
    Ref<Button> backButton;

    template <class F>
    static void Reflect(F& f) {
        f.Field("backButton", &GiftPanel::backButton);
    }

    void OnclickBackButton();

    void OnCreated() override;
    void OnEnabled() override;
};

}  // namespace qv
