// The flying coins: whenever coins are added (GameplayManager::AddCoin publishes addCoin with the amount),
// the screen manager hands the amount to this effect and shows it; a coin icon labelled "+amount" grows,
// then shrinks while flying to the coin counter shown last (CoinButton::currentMoneyBar), then hides.
//
// Any screen gets the effect for free by putting a CoinButton on its balance: coins granted while it is
// shown fly to it and it counts up once they have landed. With no counter in view the coin grows and
// shrinks where it is. The one effect lives in its own overlay (data/UI/CoinFly.json), over the popups.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace qv {

class AddCoinAnimation : public Component {
  public:
    static constexpr float GROW_SCALE = 2.0f;
    static constexpr float GROW_SECONDS = 0.5f;
    static constexpr float LANDED_SCALE = 0.2f;
    static constexpr float FLIGHT_SECONDS = 0.5f;

    Ref<Rect> coin;      // the coin icon that flies
    Ref<Text> textCoin;  // "+" and the amount

    template <class F>
    static void Reflect(F& f) {
        f.Field("coin", &AddCoinAnimation::coin);
        f.Field("textCoin", &AddCoinAnimation::textCoin);
    }

    void SetTextCoin(int coin);
    // Where the coin lands now, in canvas units: the counter shown last while it is in view, else the
    // effect's own place.
    Vec2 Target() const;
    // The icon's place in its layout, where every flight starts.
    Vec2 startPos() const { return startPos_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void Fly();

    Vec2 startPos_;
};

}  // namespace qv
