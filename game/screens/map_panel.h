// Map selection: a page of 15 map buttons (PaggSelectLevel), the play button for the highest map reached,
// back to home, the stars earned on every map and the coin balance.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screens/pagg_select_level.h"

namespace qv {

class MapPanel : public Component {
  public:
    static constexpr int STAR_MAPS = 99;   // maps whose saved stars add up to the total
    static constexpr int MAX_STARS = 240;  // three for each of the 80 maps
    static constexpr const char* STAR_TITLE = "1. SAHARA ";

    Ref<Button> playButton;
    Ref<Button> backButton;
    Ref<Text> soSao;
    Ref<Text> textCoin;
    Ref<PaggSelectLevel> pagg;

    template <class F>
    static void Reflect(F& f) {
        f.Field("playButton", &MapPanel::playButton);
        f.Field("backButton", &MapPanel::backButton);
        f.Field("soSao", &MapPanel::soSao);
        f.Field("textCoin", &MapPanel::textCoin);
        f.Field("pagg", &MapPanel::pagg);
    }

    void OnClickBackButton();
    void OnClickPlayButton();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace qv
