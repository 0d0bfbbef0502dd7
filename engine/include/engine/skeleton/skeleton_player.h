// What the skeleton renderer and the skeleton widget share: the document, one posed skeleton, its animation
// state, and the rule that builds them from the component's fields. Not a component itself.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

namespace qv {

class Engine;

struct SkeletonSettings {
    std::string skeletonDataPath;
    std::string initialSkin;
    std::string startingAnimation;
    bool loop = true;
};

class SkeletonPlayer {
  public:
    // The document to show; nullptr shows nothing. Takes effect at the next Initialize(true).
    void SetData(std::shared_ptr<const SkeletonData> data) {
        data_ = std::move(data);
        dataSet_ = true;
    }
    const std::shared_ptr<const SkeletonData>& data() const { return data_; }

    // Builds the skeleton and state (once; again with `overwrite`): the document given to SetData, else
    // the one at skeletonDataPath; then the skin and the starting animation on track 0.
    void Initialize(Engine& engine, const SkeletonSettings& settings, bool overwrite);
    bool initialized() const { return initialized_; }
    void Clear();

    // Advances the animations and poses the skeleton.
    void Update(float deltaSeconds, float timeScale);

    Skeleton* skeleton() { return skeleton_ ? &*skeleton_ : nullptr; }
    const Skeleton* skeleton() const { return skeleton_ ? &*skeleton_ : nullptr; }
    AnimationState* state() { return state_ ? &*state_ : nullptr; }

  private:
    std::shared_ptr<const SkeletonData> data_;
    bool dataSet_ = false;  // SetData was called: the path no longer decides
    bool initialized_ = false;
    std::optional<Skeleton> skeleton_;
    std::optional<AnimationState> state_;
};

}  // namespace qv
