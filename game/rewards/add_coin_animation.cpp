/*
 * Runs the coin effect as a chain that starts when the object is enabled and ends when it
 * deactivates itself. OnEnabled grows the icon, the end of that tween calls Fly, and the end of
 * the flight hides the object. OnDisabled then restores the icon for the next run.
 */
#include "game/rewards/add_coin_animation.h"

#include <string>

#include "engine/anim/tweens.h"
#include "engine/object.h"
#include "game/rewards/coin_button.h"

namespace qv {
namespace {
Vec2 Middle(const Rect& rect) {
    return rect.CanvasBox().center();
}
}  // namespace

void AddCoinAnimation::OnCreated() {
    // Kept as a place in the layout rather than on the canvas: the canvas widens with the window.
    if (Rect* icon = coin.Get()) startPos_ = icon->anchoredPosition;
}

void AddCoinAnimation::SetTextCoin(int amount) {
    if (Text* t = textCoin.Get()) t->text = "+" + std::to_string(amount);
}

Vec2 AddCoinAnimation::Target() const {
    // Canvases share one scale, so a point of the counter's canvas is the same point of this one.
    if (Object* bar = CoinButton::currentMoneyBar.Get(); bar && bar->activeInHierarchy())
        if (Rect* r = bar->GetComponent<Rect>()) return Middle(*r);
    if (Rect* own = object().GetComponent<Rect>()) return Middle(*own);
    return startPos_;
}

void AddCoinAnimation::OnEnabled() {
    Rect* icon = coin.Get();
    // Without an icon no tween would ever finish and hide the effect, so it hides at once.
    if (!icon) {
        object().SetActive(false);
        return;
    }
    Tweens::Of(engine()).Play(
        Tween::Scale(icon->object(), GROW_SCALE, GROW_SECONDS).BindTo(object()).OnComplete([this] {
            Fly();
        }));
}

void AddCoinAnimation::Fly() {
    Rect* icon = coin.Get();
    if (!icon) return;
    const Vec2 from = icon->CanvasPosition();
    // Both ends are fixed at take-off; a counter that moves during the flight is not followed.
    const Vec2 to = Target();
    // The tween holds a handle and asks it each step, so an icon gone in mid-flight is skipped.
    Ref<Rect> moving = coin;
    auto& tweens = Tweens::Of(engine());
    tweens.Play(Tween::Scale(icon->object(), LANDED_SCALE, FLIGHT_SECONDS).BindTo(object()));
    tweens.Play(Tween::Progress(icon->object(), FLIGHT_SECONDS,
                                [moving, from, to](float p) {
                                    if (Rect* r = moving.Get()) r->SetCanvasPosition(from + (to - from) * p);
                                })
                    .BindTo(object())
                    .OnComplete([this] { object().SetActive(false); }));
}

void AddCoinAnimation::OnDisabled() {
    Rect* icon = coin.Get();
    if (!icon) return;
    // Cancelled before the reset, or a tween cut off by hiding could move the icon again
    // afterwards.
    Tweens::Of(engine()).Cancel(icon->object());
    icon->anchoredPosition = startPos_;
    icon->object().SetLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace qv
