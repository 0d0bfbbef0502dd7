// A coin counter: the balance in a bar that counts up to each new balance and opens the shop when tapped.
// The counter shown last is where the flying coins of a reward go (AddCoinAnimation). To give a screen
// one, put a CoinButton on the bar with its label (`coinText`) and, to open the shop, its `button`; a bar
// that must not lead away (the lucky wheel's, while it may be spinning) leaves `button` unset.
//
// A count waits COUNT_DELAY seconds of game time (the coins are still flying), then runs linearly over
// COUNT_SECONDS from the number shown at that moment to the new balance, so a purchase counts down from
// the old balance rather than dipping below zero.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/disposable.h"

namespace qv {

class CoinButton : public Component {
  public:
    static constexpr float COUNT_DELAY = 1.5f;
    static constexpr float COUNT_SECONDS = 1.0f;
    // The counter enabled last, kept after it is disabled.
    static inline Ref<Object> currentMoneyBar;

    Ref<Text> coinText;
    Ref<Button> button;

    template <class F>
    static void Reflect(F& f) {
        f.Field("coinText", &CoinButton::coinText);
        f.Field("button", &CoinButton::button);
    }

    // Counts up to `value` as for a published balance.
    void UpdateText(int value);
    // Whether a counter shows `label`: a screen that also names the label as its balance leaves it to the
    // counter, or the count would run from a number the player no longer sees.
    static bool Counts(const Text* label);
    int score() const { return score_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    Routine CountUp(int target);
    void Show(int value);

    int score_ = 0;
    Disposable disposable_;
};

}  // namespace qv
