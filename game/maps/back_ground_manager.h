// The scenic background behind the map ("BG/Background {id}"), kept while consecutive maps share its id.
// Its object moves with the game camera; the background is built as its child.
#pragma once

#include "engine/handle.h"
#include "engine/reflection.h"
#include "game/core/singleton_dont_destroy.h"

namespace qv {

class BackGroundManager : public SingletonDontDestroy<BackGroundManager> {
  public:
    static void Reflect(Fields<BackGroundManager>&) {}

    void LoadBackGround(int backGround);

    int currentBackGroundId() const { return currentBackGroundId_; }
    Object* currentBg() const { return currentBg_.Get(); }

  private:
    int currentBackGroundId_ = -1;  // none loaded
    Ref<Object> currentBg_;
};

}  // namespace qv
