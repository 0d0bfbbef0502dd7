/*
 * Drives the life of a skin tab's buttons. Enabling runs Build, which tears down what is left,
 * asks the derived tab for its skins, binds a button to each and highlights one; disabling runs
 * TearDown. Opening and tapping both go through OnClickSkin, which moves the highlight, updates
 * the large preview and then hands over to the tab's OnSkinClicked. buttonSkin_ runs parallel to
 * the skin list, one entry per skin even where no button could be made.
 */
#include "game/skins/shop_skin_tab.h"

#include "engine/data/resources.h"
#include "engine/data/template.h"
#include "engine/log.h"
#include "engine/object.h"
#include "game/core/rx_manager.h"
#include "game/objects/smart_pool.h"
#include "game/skins/shop_manager.h"

namespace qv {

void ShopSkinTab::OnEnabled() {
    Build();
}

void ShopSkinTab::OnDisabled() {
    TearDown();
}

ButtonSkin* ShopSkinTab::SpawnButton() {
    // Loaded on first use and kept across openings; a failed load leaves it empty, so the next
    // spawn tries again.
    if (!template_) {
        DataError error;
        template_ = Resources::Of(engine()).Load(buttonSkinTemplate, &error);
        if (!template_) {
            Log::Error(typeName() + " on '" + object().name() + "': no skin buttons, the template '" +
                       buttonSkinTemplate + "' did not load (" + error.problem + ")");
            return nullptr;
        }
    }
    SmartPool* pool = SmartPool::Instance();
    Object* parent = skinParent.Get();
    if (!pool || !parent) return nullptr;
    Object* copy = pool->Spawn(template_, parent->position());
    if (!copy) return nullptr;
    ButtonSkin* button = copy->GetComponent<ButtonSkin>();
    if (!button) {
        Log::Error(typeName() + " on '" + object().name() + "': the template '" + buttonSkinTemplate +
                   "' has no ButtonSkin on its root");
        // The copy is already out of the pool, so it is handed back before giving up.
        pool->Despawn(*copy);
        return nullptr;
    }
    // Added last, so the buttons stand in list order and the parent's layout arranges them so.
    copy->SetParent(parent, false);
    copy->SetLocalPosition({});
    copy->SetLocalScale({1.0f, 1.0f, 1.0f});
    return button;
}

void ShopSkinTab::Bind(ButtonSkin& button, const Skin& skin, bool sounds) {
    Ref<ShopSkinTab> self = refAs<ShopSkinTab>();
    Ref<ButtonSkin> ref = button.refAs<ButtonSkin>();
    if (Button* b = button.button.Get()) {
        // A pooled button may still carry the listener of the skin it served before; without this
        // one tap would act for both.
        b->onClick.RemoveAllListeners();
        // The skin is captured by value because the list it comes from is local to Build.
        b->onClick.AddListener([self, ref, skin, sounds] {
            if (!self || !ref) return;
            self->OnClickSkin(skin, ref.Get(), true);
            if (sounds) RxManager::audioClick.Publish(true);
        });
    }
    button.SetSkinData(skin.skinID);
    button.SetSelect(false);
    AfterSetSkinData(button);
}

void ShopSkinTab::Build() {
    // Makes a repeated Build start clean instead of adding a second set of buttons.
    TearDown();
    ShopManager* shop = ShopManager::Instance();
    if (!shop) return;
    const int current = shop->GetSkinIdCurrent();
    LogOpened();
    const std::vector<Skin> skins = Skins();
    const int first = FirstSpawned();
    int highlight = -1;
    for (int i = 0; i < static_cast<int>(skins.size()); ++i) {
        ButtonSkin* button = i < first ? FixedButton(i) : SpawnButton();
        if (!button) {
            // A list without its button keeps its place, so index k stays skin k.
            buttonSkin_.emplace_back();
            continue;
        }
        if (i >= first) button->SetBorder(bgItem);
        Bind(*button, skins[i], ClickSounds(i));
        buttonSkin_.push_back(button->refAs<ButtonSkin>());
        // The first match wins, be it the ridden skin or a locked one. With skin 5 ridden and the
        // list 3 (owned), 7 (locked), 5, the highlight is index 1, skin 7.
        const int id = skins[i].skinID;
        if (highlight < 0 && i >= first && TakesPartInDefault() &&
            (id == current || (!shop->IsOwnSkin(id) && !shop->IsTrySkin(id))))
            highlight = i;
    }
    // An empty list highlights nothing: there is nothing to show or to buy.
    if (!skins.empty()) {
        const int k = highlight < 0 ? 0 : highlight;
        // False keeps this a highlight only. The button may be null here, which OnClickSkin
        // accepts.
        OnClickSkin(skins[k], buttonSkin_[k].Get(), false);
        shop->PushNotiSelectCurrentSkin();
    }
    AfterBuild();
}

void ShopSkinTab::TearDown() {
    // Buttons before this index are the tab's fixed ones and do not go to the pool.
    const int first = FirstSpawned();
    for (int i = 0; i < static_cast<int>(buttonSkin_.size()); ++i)
        if (ButtonSkin* b = buttonSkin_[i].Get(); b && i >= first) b->Despan();
    buttonSkin_.clear();
    currentSkin_.reset();
    currentButtonSkin_.Reset();
    AfterTearDown();
}

void ShopSkinTab::OnClickSkin(const Skin& skin, ButtonSkin* button, bool isSetCurrentSkin) {
    // Cleared before the new one is set, so tapping the highlighted button again leaves it
    // selected.
    if (ButtonSkin* previous = currentButtonSkin_.Get()) previous->SetSelect(false);
    currentSkin_ = skin;
    currentButtonSkin_ = button ? button->refAs<ButtonSkin>() : Ref<ButtonSkin>();
    if (button) button->SetSelect(true);
    if (SkeletonGraphic* preview = LargePreview())
        if (ShopManager* shop = ShopManager::Instance()) {
            preview->SetSkeletonData(shop->GetSkeletonBySkinId(skin.skinID));
            preview->Initialize(true);
        }
    OnSkinClicked(skin, isSetCurrentSkin);
}

}  // namespace qv
