// A skeleton drawn inside an interface rectangle: the skin previews of the home screen, the shop, the
// popups, the lucky wheel and the gift boxes. The figure is scaled to fit the rectangle (keeping its
// proportions, centred, `fitPadding` of the rectangle kept clear on every side), framed on the pose it
// has when initialised so that an animation moving inside that frame does not make the picture breathe.
// Runs on real time by default, so previews keep moving while the game is paused.
//
//   {"type": "SkeletonGraphic", "skeletonDataPath": "CharacterAnimation/Anim 0/bike_00_SkeletonData",
//    "startingAnimation": "idle3", "loop": true}
//
//   preview->SetSkeletonData(ShopManager::Instance()->GetSkeletonBySkinId(id));
//   preview->Initialize(true);
#pragma once

#include <memory>
#include <string>

#include "engine/render/geometry.h"
#include "engine/skeleton/skeleton_player.h"
#include "engine/ui/graphic.h"

namespace qv {

class VectorCanvas;

class SkeletonGraphic : public Graphic {
  public:
    std::string skeletonDataPath;
    std::string initialSkin;
    std::string startingAnimation;
    bool loop = true;
    float timeScale = 1.0f;
    bool unscaledTime = true;
    float fitPadding = 0.04f;  // share of the rectangle's width and height kept clear on each side

    SkeletonGraphic();
    ~SkeletonGraphic() override;

    template <class F>
    static void Reflect(F& f) {
        ReflectGraphic(f);
        f.Field("skeletonDataPath", &SkeletonGraphic::skeletonDataPath);
        f.Field("initialSkin", &SkeletonGraphic::initialSkin);
        f.Field("startingAnimation", &SkeletonGraphic::startingAnimation);
        f.Field("loop", &SkeletonGraphic::loop);
        f.Field("timeScale", &SkeletonGraphic::timeScale);
        f.Field("unscaledTime", &SkeletonGraphic::unscaledTime);
        f.Field("fitPadding", &SkeletonGraphic::fitPadding);
    }

    // Shows another document (nullptr: no preview) from the next Initialize(true).
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { player_.SetData(std::move(data)); }
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return player_.data(); }
    // Builds the skeleton, starts the starting animation and frames it; from scratch with `overwrite`.
    void Initialize(bool overwrite = false);

    Skeleton* skeleton() { return player_.skeleton(); }
    AnimationState* state() { return player_.state(); }

    // Skeleton space to window pixels for a box of window pixels (the fit).
    Affine2 FitTransform(const UiBox& box) const;

    void OnStarted() override { Initialize(); }
    void Frame() override;
    void Draw(UiPaint& paint) override;
    bool DrawnArea(const UiPaint& paint, UiBox& out) const override;

  private:
    SkeletonPlayer player_;
    Rect2 frame_;  // skeleton-space rectangle fitted into the box
    bool hasFrame_ = false;
    std::unique_ptr<VectorCanvas> canvas_;
};

}  // namespace qv
