/*
 * Turns a button press and a finished text edit into changes of the player's progress. OnCreated
 * wires both widgets to handlers, which look up the shop and the gameplay manager only when they
 * fire. Typed text goes through ParseMap first, so a bad entry is logged and changes nothing.
 */
#include "game/tools/cheat_game.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/core/gameplay_manager.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {

bool CheatGame::ParseMap(const std::string& text, int& map) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    const std::string number = text.substr(begin, end - begin);
    // Index of the first digit: 1 after a sign, otherwise 0. The next check then refuses an empty
    // text (0 >= 0) and a lone "-" (1 >= 1).
    size_t digits = number.empty() || (number[0] != '+' && number[0] != '-') ? 0 : 1;
    if (digits >= number.size()) return false;
    for (size_t i = digits; i < number.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(number[i]))) return false;
    // strtoll reports overflow through errno and does not clear it on success, so an older error
    // would make a good number fail. 3000000000 passes strtoll but is refused by the 32-bit
    // limits.
    errno = 0;
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    if (errno != 0 || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return false;
    // Clamped only after the range check: "0" and "-5" become 1, while a number beyond 32 bits is
    // refused. `map` is written on success alone.
    map = static_cast<int>(std::clamp<long long>(value, 1, GameplayManager::MAX_MAP));
    return true;
}

void CheatGame::OnCreated() {
    if (Button* button = buttonSkin.Get()) button->onClick.AddListener([this] { UnlockAllSkins(); });
    if (InputField* field = inputMap.Get()) field->onEndEdit.AddListener([this] { SetMapFromField(); });
}

void CheatGame::UnlockAllSkins() {
    ShopManager* shop = ShopManager::Instance();
    GameplayManager* gameplay = GameplayManager::Instance();
    const SkinData* catalogue = gameplay ? gameplay->skinData.get() : nullptr;
    if (!shop || !catalogue) {
        Log::Error("CheatGame: no skin catalogue to unlock");
        return;
    }
    // Coin skins, then premium, then rescue: each purchase also selects its skin, so the last rescue skin
    // ends up ridden.
    for (const CoinSkin& skin : catalogue->coinSkin) shop->PurchaseSkin(skin.skinID, true);
    for (const PremiumSkin& skin : catalogue->premiumSkin) shop->PurchaseSkin(skin.skinID, true);
    for (const RescueSkin& skin : catalogue->rescueSkin) shop->PurchaseSkin(skin.skinID, true);
}

void CheatGame::SetMapFromField() {
    InputField* field = inputMap.Get();
    if (!field) return;
    int map = 0;
    if (!ParseMap(field->text, map)) {
        Log::Error("CheatGame: '" + field->text + "' is not a map number (a whole number, 1 to " +
                   std::to_string(GameplayManager::MAX_MAP) + ")");
        return;
    }
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->SetMap(map);
}

}  // namespace qv
