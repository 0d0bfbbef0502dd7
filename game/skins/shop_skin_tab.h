// What the shop's skin tabs share: each time a tab shows, one skin button per skin of its list is taken
// from the object pool and bound to its skin, and one skin is highlighted (the ridden one, or the first the
// player lacks); each time it hides, its buttons go back to the pool. So a skin unlocked anywhere shows its
// new state the next time its tab opens.
//
// A tab is one of ShopPremium, ShopRescueSkin, ShopCoinSkin, or ShopOwnedSkins (the shop's first tab).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "game/skins/button_skin.h"
#include "game/skins/skin.h"

namespace qv {

class Template;

class ShopSkinTab : public Component {
  public:
    static constexpr const char* DEFAULT_BUTTON_TEMPLATE = "UI/ButtonSkin";

    Ref<Object> skinParent;                                    // where the spawned buttons go
    std::string buttonSkinTemplate = DEFAULT_BUTTON_TEMPLATE;  // the skin-button template
    Color bgItem = Color::White();                             // the buttons' border in this tab

    // Highlights a skin of the tab; with `isSetCurrentSkin`, a skin the player may ride becomes the ridden
    // one.
    void OnClickSkin(const Skin& skin, ButtonSkin* button, bool isSetCurrentSkin);

    const std::vector<Ref<ButtonSkin>>& buttonSkin() const { return buttonSkin_; }
    const std::optional<Skin>& currentSkin() const { return currentSkin_; }
    ButtonSkin* currentButtonSkin() const { return currentButtonSkin_.Get(); }

    void OnEnabled() override;
    void OnDisabled() override;

  protected:
    template <class T>
    static void ReflectTab(Fields<T>& f) {
        f.template Field<Ref<Object>>("skinParent", &T::skinParent);
        f.template Field<std::string>("buttonSkinTemplate", &T::buttonSkinTemplate);
        f.template Field<Color>("bgItem", &T::bgItem);
    }

    // The tab's skins in button order.
    virtual std::vector<Skin> Skins() const = 0;
    virtual void LogOpened() {}
    // The first skin that gets a spawned button; those before it have fixed buttons (FixedButton).
    virtual int FirstSpawned() const { return 0; }
    virtual ButtonSkin* FixedButton(int) { return nullptr; }
    // Whether the tab's own button click sounds a click.
    virtual bool ClickSounds(int) const { return true; }
    // After a button is bound to its skin.
    virtual void AfterSetSkinData(ButtonSkin&) {}
    // Whether a skin may be the one first highlighted when the tab opens.
    virtual bool TakesPartInDefault() const { return true; }
    // What the tab does after the common part of a highlight.
    virtual void OnSkinClicked(const Skin& skin, bool isSetCurrentSkin) = 0;
    // The large preview of the highlighted skin, if the tab has one.
    virtual SkeletonGraphic* LargePreview() const { return nullptr; }
    virtual void AfterBuild() {}
    virtual void AfterTearDown() {}

    std::optional<Skin> currentSkin_;
    Ref<ButtonSkin> currentButtonSkin_;
    std::vector<Ref<ButtonSkin>> buttonSkin_;

  private:
    void Build();
    void TearDown();
    ButtonSkin* SpawnButton();
    void Bind(ButtonSkin& button, const Skin& skin, bool sounds);

    std::shared_ptr<const Template> template_;
};

}  // namespace qv
