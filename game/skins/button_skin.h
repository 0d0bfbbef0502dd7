// One skin button of a shop tab (the template data/UI/ButtonSkin.json): the skin's preview, a lock over a
// skin the player does not have, the highlight of the button chosen in the tab (`select`), the mark of the
// skin being ridden (`selected`) and the marker of a skin on trial. Spawned from the object pool by the
// tabs and given back when a tab closes.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/disposable.h"

namespace qv {

class ButtonSkin : public Component {
  public:
    Color colorLock{0.35f, 0.38f, 0.5f, 1.0f};  // tint of the preview and border of a locked skin
    Ref<Image> border;
    Ref<Object> unLock;    // the lock, shown while the skin is locked
    Ref<Object> select;    // this button is the one chosen in its tab
    Ref<Object> selected;  // this skin is the one ridden
    Ref<SkeletonGraphic> animation;
    Ref<Button> button;
    Ref<Object> trySkin;  // the skin is on trial

    template <class F>
    static void Reflect(F& f) {
        f.Field("colorLock", &ButtonSkin::colorLock);
        f.Field("border", &ButtonSkin::border);
        f.Field("unLock", &ButtonSkin::unLock);
        f.Field("select", &ButtonSkin::select);
        f.Field("selected", &ButtonSkin::selected);
        f.Field("animation", &ButtonSkin::animation);
        f.Field("button", &ButtonSkin::button);
        f.Field("trySkin", &ButtonSkin::trySkin);
    }

    void SetSkinData(int skinId);
    void SetUnlock(bool isUnlock);
    void SetSelect(bool isSelect);
    void OnSelectSkinId(int id);
    // The border's look in its tab; the lock colour tints it.
    void SetBorder(Color color);
    // Back to the pool, without a preview.
    void Despan();

    int skinId() const { return skinId_; }
    bool unlocked() const { return unlocked_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    int skinId_ = -1;
    bool unlocked_ = false;
    Color borderColor_ = Color::White();
    Disposable selectSubscription_;
};

}  // namespace qv
