// A skeleton drawn in the world, in its drawing layer, through its object's transform and flips (the
// rider's poses on a bike; a bike-and-rider standing in a scene). Skeleton space is the object's local
// space: metres, y up.
//
//   {"type": "SkeletonAnimation", "skeletonDataPath": "CharacterAnimation/Anim 0/bike_00_SkeletonData",
//    "startingAnimation": "base", "loop": true, "drawingLayer": "Player"}
//
//   animation->state()->SetAnimation(0, "die", false);
#pragma once

#include <memory>
#include <string>

#include "engine/render/world_renderer.h"
#include "engine/skeleton/skeleton_player.h"

namespace qv {

class SkeletonAnimation : public WorldRenderer {
  public:
    std::string skeletonDataPath;   // resource path of the skeleton document
    std::string initialSkin;        // "" for the document's default attachments
    std::string startingAnimation;  // played on track 0 when initialised; "" for the setup pose
    bool loop = true;               // whether the starting animation loops
    float timeScale = 1.0f;         // speed of every track
    bool unscaledTime = false;      // run on real time (keeps moving while the game is paused)

    template <class F>
    static void Reflect(F& f) {
        ReflectRenderer(f);
        f.Field("skeletonDataPath", &SkeletonAnimation::skeletonDataPath);
        f.Field("initialSkin", &SkeletonAnimation::initialSkin);
        f.Field("startingAnimation", &SkeletonAnimation::startingAnimation);
        f.Field("loop", &SkeletonAnimation::loop);
        f.Field("timeScale", &SkeletonAnimation::timeScale);
        f.Field("unscaledTime", &SkeletonAnimation::unscaledTime);
    }

    // Shows another document (nullptr: nothing) from the next Initialize(true).
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { player_.SetData(std::move(data)); }
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return player_.data(); }
    // Builds the skeleton and starts the starting animation; again from scratch with `overwrite`.
    void Initialize(bool overwrite = false);

    // nullptr until initialised with a document.
    Skeleton* skeleton() { return player_.skeleton(); }
    AnimationState* state() { return player_.state(); }

    void OnStarted() override { Initialize(); }
    void Frame() override;
    void Draw(RenderContext& ctx) override;
    bool LocalBounds(Rect2& out) const override;

  private:
    SkeletonSettings Settings() const;
    SkeletonPlayer player_;
};

}  // namespace qv
