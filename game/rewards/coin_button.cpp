/*
 * Keeps a balance label in step with published balances. Enabling shows the current balance at
 * once, makes this bar the coins' target and subscribes; each published value then starts CountUp,
 * which moves the label and score_ together through Show. Disabling ends the subscription.
 */
#include "game/rewards/coin_button.h"

#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"

namespace qv {

void CoinButton::OnCreated() {
    if (Button* b = button.Get())
        b->onClick.AddListener([] {
            if (UIManager* ui = UIManager::Instance()) ui->ShowShopPanel(0);
        });
}

void CoinButton::OnEnabled() {
    currentMoneyBar = object().ref();
    GameplayManager* gameplay = GameplayManager::Instance();
    Show(gameplay ? gameplay->Money() : 0);
    disposable_ = RxManager::updateMoney.Subscribe([this](int value) { UpdateText(value); });
}

void CoinButton::OnDisabled() {
    disposable_.Dispose();
}

bool CoinButton::Counts(const Text* label) {
    if (!label) return false;
    // Climbs from the label through its parents, so a counter is found only on the label's own
    // object or above it.
    for (const Object* o = &label->object(); o; o = o->parent())
        if (const CoinButton* counter = o->GetComponent<CoinButton>();
            counter && counter->coinText.Get() == label)
            return true;
    return false;
}

void CoinButton::UpdateText(int value) {
    StartRoutine(CountUp(value));
}

void CoinButton::Show(int value) {
    score_ = value;
    if (Text* t = coinText.Get()) t->text = std::to_string(value);
}

Routine CoinButton::CountUp(int target) {
    co_await WaitSeconds{COUNT_DELAY};
    // From what the player sees now, never from a made-up lower start.
    const int start = score_;
    float timer = 0.0f;
    Show(start);
    while (true) {
        co_await WaitFrame{};
        timer += engine().time().deltaTime;
        if (timer >= COUNT_SECONDS) break;
        const double share = static_cast<double>(timer) / COUNT_SECONDS;
        // From 500 to 300, a quarter of the way shows 450. The difference is taken in double, so
        // it cannot overflow an int.
        Show(static_cast<int>(start + (static_cast<double>(target) - start) * share));
    }
    // Lands on the exact balance, whatever the last frame's share was.
    Show(target);
}

}  // namespace qv
