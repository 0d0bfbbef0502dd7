// The daily bonus popup: what the day's bonus added ("+2000", "+1 Spin"). The bonus is granted and saved
// before it opens; closing it only hides it.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace qv {

class DailyBonusReward : public Component {
  public:
    Ref<Text> textCoin, textSpin;
    Ref<Button> buttonClose;

    template <class F>
    static void Reflect(F& f) {
        f.Field("textCoin", &DailyBonusReward::textCoin);
        f.Field("textSpin", &DailyBonusReward::textSpin);
        f.Field("buttonClose", &DailyBonusReward::buttonClose);
    }

    void OnCreated() override;
    void OnStarted() override;
};

}  // namespace qv
