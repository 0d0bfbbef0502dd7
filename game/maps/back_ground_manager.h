// The scenic background behind the map ("BG/Background {id}"), kept while consecutive maps share its id.
//
// Its object follows the game camera, so every layer's `cameraPos` (set here) reads the camera. The
// background itself hangs below it but keeps its x fixed in the world while following the camera
// vertically: a layer's scroll factor then reads as the fraction of the camera's horizontal movement it
// takes on (1 fixed on screen, 0 fixed in the world), and the sky never leaves the screen on a climb.
#pragma once

#include "engine/handle.h"
#include "engine/reflection.h"
#include "game/core/singleton_dont_destroy.h"

namespace qv {

class BackGroundManager : public SingletonDontDestroy<BackGroundManager> {
  public:
    static void Reflect(Fields<BackGroundManager>&) {}

    // Shows background `backGround` (blocking load); nothing when it is the one shown already.
    void LoadBackGround(int backGround);

    void LateFrame() override;
    // Moves to the camera now (the next map's first frame starts with the background in place).
    void FollowCamera();

    int currentBackGroundId() const { return currentBackGroundId_; }
    Object* currentBg() const { return currentBg_.Get(); }

  private:
    int currentBackGroundId_ = -1;  // none loaded
    Ref<Object> currentBg_;
};

}  // namespace qv
