/*
 * Runs the home screen around one index into a flat list of skins. Each showing refreshes the
 * coins, chooses which skin to preview, and sets the try and get buttons from what the shop and
 * the player's map say about it. Later changes, whether from the arrows, a finished video or a
 * skin selected elsewhere, go through the same button update. Ownership and balance stay with the
 * shop and gameplay managers; this class keeps only the list, the index and one subscription.
 */
#include "game/screens/home_panel.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/random.h"
#include "game/core/gameplay_manager.h"
#include "game/core/rx_manager.h"
#include "game/core/ui_manager.h"
#include "game/rewards/coin_button.h"
#include "game/screens/screen_util.h"
#include "game/skins/shop_manager.h"
#include "game/skins/skin_data.h"

namespace qv {

void HomePanel::OnCreated() {
    if (Button* b = playBtn.Get()) b->onClick.AddListener([this] { OnClickPlayBtn(); });
    if (Button* b = buttonBackSkin.Get()) b->onClick.AddListener([this] { OnClickBackNextSkin(-1); });
    if (Button* b = buttonNextSkin.Get()) b->onClick.AddListener([this] { OnClickBackNextSkin(+1); });
    if (Button* b = buttonTrySkin.Get()) b->onClick.AddListener([this] { OnClickTrySkin(); });
    if (Button* b = buttonGetSkin.Get()) b->onClick.AddListener([this] { OnClickGetSkin(); });
    if (Button* b = buttonSpin.Get()) b->onClick.AddListener([this] { OnClickSpinButton(); });
    if (Button* b = buttonGift.Get()) b->onClick.AddListener([this] { OnClickGiftButton(); });
}

// Joins the three groups in a fixed order and notes where the rescue skins lie as a half-open
// range. With 4 premium and 3 rescue skins the range is 4 to 7, so indices 4, 5 and 6 are rescue
// skins. Without a catalogue both ends stay 0 and no index counts as one.
void HomePanel::BuildListSkin() {
    listSkin_.clear();
    GameplayManager* gameplay = GameplayManager::Instance();
    const SkinData* catalogue = gameplay ? gameplay->skinData.get() : nullptr;
    if (catalogue) {
        for (auto& s : catalogue->premiumSkin) listSkin_.push_back(s);
        rescueBegin_ = static_cast<int>(listSkin_.size());
        for (auto& s : catalogue->rescueSkin) listSkin_.push_back(s);
        rescueEnd_ = static_cast<int>(listSkin_.size());
        for (auto& s : catalogue->coinSkin) listSkin_.push_back(s);
    }
    // Without a catalogue the default skin, always owned, is still there to preview and ride.
    if (listSkin_.empty()) listSkin_.push_back(Skin{});
}

void HomePanel::OnEnabled() {
    // Built on the first showing rather than at creation: the gameplay manager that holds the catalogue may
    // be created after the screens.
    if (listSkin_.empty()) BuildListSkin();
    // Play hid the content on the way to map selection; every showing of home brings it back.
    screen::SetShown(homePanel, true);
    if (Rect* r = panel.Get()) r->size.y = PANEL_HEIGHT;
    UIManager* ui = UIManager::Instance();
    RefreshTextCoin();
    if (Text* t = textCoinBonusIfWatchAds.Get()) t->text = "+" + std::to_string(coinBonusIfWatchAds);
    screen::TransitionMix(engine(), snapHome, SNAPSHOT_SECONDS);
    // The index has to be chosen first, since the update below draws whatever it points at.
    SetCurrentSkin();
    UpdateStateCurrentSkin();
    StartRoutine(CheckDailyBonus());
    screen::SetShown(buttonSpin, ui && ui->HasSpinPanel());
    screen::SetShown(buttonGift, ui && ui->HasGiftPanel());
    // Subscribed on each showing and dropped in OnDisabled, so a hidden home does not react to
    // skin changes.
    disposableUnlockSkin_ = RxManager::selectSkinId.Subscribe([this] {
        SetCurrentSkin();
        UpdateStateCurrentSkin();
    });
}

Routine HomePanel::CheckDailyBonus() {
    // At the end of the frame home shows in, once the coin counter has shown the balance before the bonus:
    // its coins then fly to the counter and count up.
    co_await WaitEndOfFrame{};
    // Granted and saved before the popup shows: closing it or quitting loses nothing.
    ShopManager* shop = ShopManager::Instance();
    // Without a shop, or when no bonus is granted, the routine ends here and no popup appears.
    if (!shop || !shop->CheckAddRewardDaily()) co_return;
    RefreshTextCoin();
    if (UIManager* ui = UIManager::Instance()) ui->ShowDailyBonus();
}

void HomePanel::OnDisabled() {
    disposableUnlockSkin_.Dispose();
}

void HomePanel::RefreshTextCoin() {
    GameplayManager* gameplay = GameplayManager::Instance();
    // A coin counter on the label counts to each new balance itself.
    Text* t = textCoin.Get();
    if (t && gameplay && !CoinButton::Counts(t)) t->text = std::to_string(gameplay->Money());
}

// --- the preview ---------------------------------------------------------------------------------------

int HomePanel::PreviewedSkinId() const {
    // Covers calls made before the first showing, while the list is still empty.
    if (currentIndexSkin_ < 0 || currentIndexSkin_ >= static_cast<int>(listSkin_.size())) return 0;
    return listSkin_[currentIndexSkin_].skinID;
}

bool HomePanel::IsRescueIndex(int index) const {
    return index >= rescueBegin_ && index < rescueEnd_;
}

// A skin can be ridden when it is owned or is the one now on trial. Without a shop nothing can be.
bool HomePanel::IsCanPlaySkin(int skinId) const {
    ShopManager* shop = ShopManager::Instance();
    return shop && (shop->IsOwnSkin(skinId) || shop->GetCurrentSkinTry() == skinId);
}

// Returns a position in listSkin_, not a skin id, or -1 when the shop has not asked for a random
// skin or none is left. Skins already owned or already tried are left out of the draw.
int HomePanel::GetRandomSkinLock() const {
    ShopManager* shop = ShopManager::Instance();
    if (!shop || !shop->isRandomSkin) return -1;
    std::vector<int> locked;
    for (int i = 0; i < static_cast<int>(listSkin_.size()); ++i)
        if (!shop->IsOwnSkin(listSkin_[i].skinID) && !shop->IsTrySkin(listSkin_[i].skinID))
            locked.push_back(i);
    if (locked.empty()) return -1;
    return locked[engine().random().Range(0, static_cast<int>(locked.size()))];
}

// A random locked skin takes precedence; otherwise the preview goes to the skin in use. If that
// skin is not in the list, the index stays at 0, the first entry.
void HomePanel::SetCurrentSkin() {
    currentIndexSkin_ = GetRandomSkinLock();
    if (currentIndexSkin_ >= 0) return;
    ShopManager* shop = ShopManager::Instance();
    const int current = shop ? shop->GetSkinIdCurrent() : 0;
    currentIndexSkin_ = 0;
    for (int i = 0; i < static_cast<int>(listSkin_.size()); ++i)
        if (listSkin_[i].skinID == current) {
            currentIndexSkin_ = i;
            break;
        }
}

void HomePanel::UpdateStateCurrentSkin() {
    const int id = PreviewedSkinId();
    if (SkeletonGraphic* preview = animation.Get()) {
        // A skin without a preview leaves the picture empty rather than showing another skin.
        ShopManager* shop = ShopManager::Instance();
        preview->SetSkeletonData(shop ? shop->GetSkeletonBySkinId(id) : nullptr);
        preview->Initialize(true);
    }
    GameplayManager* gameplay = GameplayManager::Instance();
    // At most one of the two buttons shows, and a skin that can be ridden needs neither, so that
    // test comes first. A rescue skin with levelUnlock 10 offers get once the player's map is 10
    // or more; at map 9 it offers try, as the other locked skins do.
    if (IsCanPlaySkin(id)) {
        screen::SetShown(buttonTrySkin, false);
        screen::SetShown(buttonGetSkin, false);
    } else if (IsRescueIndex(currentIndexSkin_) && gameplay &&
               gameplay->Map() >= listSkin_[currentIndexSkin_].levelUnlock) {
        screen::SetShown(buttonGetSkin, true);
        screen::SetShown(buttonTrySkin, false);
    } else {
        screen::SetShown(buttonTrySkin, true);
        screen::SetShown(buttonGetSkin, false);
    }
}

// Wraps round at both ends: in a list of 5, a step of -1 from index 0 gives 4, and +1 from index 4
// gives 0. This holds for steps of one, which is what the arrows pass.
void HomePanel::OnClickBackNextSkin(int step) {
    const int count = static_cast<int>(listSkin_.size());
    currentIndexSkin_ += step;
    if (currentIndexSkin_ < 0) currentIndexSkin_ = count - 1;
    if (currentIndexSkin_ >= count) currentIndexSkin_ = 0;
    UpdateStateCurrentSkin();
}

// --- videos --------------------------------------------------------------------------------------------

void HomePanel::OnClickTrySkin() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    Ref<HomePanel> self = refAs<HomePanel>();
    // The id is fixed at the click, so moving the arrows before the reward arrives does not change
    // which skin is tried. The shop is told even if this panel is gone by then; only the redraw
    // needs the panel.
    const int id = PreviewedSkinId();
    gameplay->ShowVideoReward(
        [self, id] {
            if (ShopManager* shop = ShopManager::Instance()) shop->OnClickTrySkin(id);
            if (self) self->UpdateStateCurrentSkin();
        },
        GameplayManager::RewardFor::TrySkinHome);
}

void HomePanel::OnClickGetSkin() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    Ref<HomePanel> self = refAs<HomePanel>();
    // Taken at the click, as for a trial, so the skin granted is the one that was on show.
    const int id = PreviewedSkinId();
    gameplay->ShowVideoReward(
        [self, id] {
            if (ShopManager* shop = ShopManager::Instance()) shop->PurchaseSkin(id, true);
            if (self) self->UpdateStateCurrentSkin();
        },
        GameplayManager::RewardFor::GetSkinHome);
}

void HomePanel::OnClickAddCoinButton() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay) return;
    // Copied so the callback can pay out the amount without needing the panel.
    const int bonus = coinBonusIfWatchAds;
    Ref<HomePanel> self = refAs<HomePanel>();
    gameplay->ShowVideoReward(
        [self, bonus] {
            if (GameplayManager* g = GameplayManager::Instance()) g->AddCoin(bonus);
            // The label follows the reward that arrives after the video, not only the request.
            if (self) self->RefreshTextCoin();
        },
        GameplayManager::RewardFor::AddCoin);
    RefreshTextCoin();
}

// --- ways out ------------------------------------------------------------------------------------------

void HomePanel::OnClickPlayBtn() {
    RxManager::clickSecectMap.Publish(true);
    screen::SetShown(homePanel, false);
    CheckPlaySkin();
}

// Makes the previewed skin the current one only if it can be ridden and is not already in use.
// Pressing play on a locked teaser therefore leaves the player's own choice as it was.
void HomePanel::CheckPlaySkin() {
    ShopManager* shop = ShopManager::Instance();
    const int id = PreviewedSkinId();
    if (shop && id != shop->GetSkinIdCurrent() && IsCanPlaySkin(id)) shop->SetCurrentSkinSelect(id);
}

// Does nothing without a UI manager; the button is hidden in that case too.
void HomePanel::OnClickSpinButton() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowSpinPanel();
}

void HomePanel::OnClickGiftButton() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowGiftPanel();
}

}  // namespace qv
