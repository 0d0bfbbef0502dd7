/*
 * Plays one skeleton. Initialize gets the data and builds the skeleton and its animation state as
 * a pair; Update then advances the time, applies the pose and recomputes the world transforms, in
 * that order.
 */
#include "engine/skeleton/skeleton_player.h"

#include "engine/skeleton/skeleton_library.h"

namespace qv {

void SkeletonPlayer::Initialize(Engine& engine, const SkeletonSettings& settings, bool overwrite) {
    if (initialized_ && !overwrite) return;
    // Set before loading, so a path that fails is not tried again until a call with overwrite.
    initialized_ = true;
    if (!dataSet_)
        data_ = settings.skeletonDataPath.empty()
                    ? nullptr
                    : SkeletonLibrary::Of(engine).Load(settings.skeletonDataPath);
    skeleton_.reset();
    state_.reset();
    if (!data_) return;
    skeleton_.emplace(data_);
    state_.emplace(data_);
    if (!settings.initialSkin.empty()) skeleton_->SetSkin(settings.initialSkin);
    if (!settings.startingAnimation.empty())
        state_->SetAnimation(0, settings.startingAnimation, settings.loop);
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransforms();
}

void SkeletonPlayer::Clear() {
    skeleton_.reset();
    state_.reset();
    data_.reset();
    // Makes a later Initialize keep the empty data instead of loading the path.
    dataSet_ = true;
}

void SkeletonPlayer::Update(float deltaSeconds, float timeScale) {
    if (!state_) return;
    state_->Update(deltaSeconds * timeScale);
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransforms();
}

}  // namespace qv
