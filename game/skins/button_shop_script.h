// A shop button on another screen (home, victory): opens the shop on its first tab, with a dot while the
// day's free coins wait. It sits on an object that also carries the Button.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"

namespace qv {

class ButtonShopScript : public Component {
  public:
    Ref<Object> imageNoti;

    template <class F>
    static void Reflect(F& f) {
        f.Field("imageNoti", &ButtonShopScript::imageNoti);
    }

    void OnClickShopButton();

    void OnCreated() override;
    void OnEnabled() override;
};

}  // namespace qv
