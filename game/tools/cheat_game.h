// The testers' panel: one button that hands out every skin and one field that sets how far the player has
// come. It changes the saved state through the game's own operations, so what it does persists. The app
// builds it only when started with --cheats (InstallCheatPanel); a normal start never has it.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

namespace qv {

class CheatGame : public Component {
  public:
    Ref<Button> buttonSkin;    // unlocks all skins
    Ref<InputField> inputMap;  // the highest map unlocked

    template <class F>
    static void Reflect(F& f) {
        f.Field("buttonSkin", &CheatGame::buttonSkin);
        f.Field("inputMap", &CheatGame::inputMap);
    }

    // A map number typed by a tester: a decimal whole number that fits in 32 bits, blanks around it and a
    // leading sign allowed, clamped to the maps there are (1..MAX_MAP: there is no map 0 to play). False for
    // anything else (letters, an empty field, a number beyond 32 bits).
    static bool ParseMap(const std::string& text, int& map);

    void OnCreated() override;

  private:
    void UnlockAllSkins();
    void SetMapFromField();
};

}  // namespace qv
