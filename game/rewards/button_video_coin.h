// A button that grants COIN_BONUS coins for a rewarded video (GameplayManager::OnClickVideoCoin); its label
// shows "+COIN_BONUS" as it was when the button was made.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace qv {

class ButtonVideoCoin : public Component {
  public:
    Ref<Button> button;
    Ref<Text> text;

    template <class F>
    static void Reflect(F& f) {
        f.Field("button", &ButtonVideoCoin::button);
        f.Field("text", &ButtonVideoCoin::text);
    }

    void OnCreated() override;
};

}  // namespace qv
