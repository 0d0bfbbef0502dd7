// The button that collects the day's free coins (GameplayManager::OnClickFreeCoin); its label shows
// "+COIN_FREE" as it was when the button was made.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace qv {

class ButtonFreeCoin : public Component {
  public:
    Ref<Button> button;
    Ref<Text> text;

    template <class F>
    static void Reflect(F& f) {
        f.Field("button", &ButtonFreeCoin::button);
        f.Field("text", &ButtonFreeCoin::text);
    }

    void OnCreated() override;
};

}  // namespace qv
