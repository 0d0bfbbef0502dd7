// The dot wherever the gift boxes are advertised: shown on a fresh profile, and again `timeCountDown` hours
// after the player last looked at the gift boxes (the gift screen calls SaveTimeCountDown when it opens).
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflection.h"
#include "engine/routine.h"

namespace qv {

class Engine;

class NotiGift : public Component {
  public:
    static constexpr const char* LASTTIMENOTIGIFT = "LASTTIMENOTIGIFT";
    static constexpr float RECHECK_SECONDS = 1.0f;

    int32_t timeCountDown = 8;  // hours
    Ref<Object> imageNotiGift;

    template <class F>
    static void Reflect(F& f) {
        f.Field("timeCountDown", &NotiGift::timeCountDown);
        f.Field("imageNotiGift", &NotiGift::imageNotiGift);
    }

    void CheckNoti();
    // Starts the dot's countdown now.
    static void SaveTimeCountDown(Engine& engine);

    void OnEnabled() override;

  private:
    Routine Recheck();
};

}  // namespace qv
