// The picture of the reward reel's preview ride: the ride's world as its camera sees it, filling this
// widget's box. Draws nothing while no ride is given.
#pragma once

#include "engine/reflection.h"
#include "engine/ui/graphic.h"

namespace qv {

class ReelRide;

class ReelView : public Graphic {
  public:
    template <class F>
    static void Reflect(F& f) {
        ReflectGraphic(f);
    }

    void SetRide(ReelRide* ride) { ride_ = ride; }
    ReelRide* ride() const { return ride_; }

    void Draw(UiPaint& paint) override;

  private:
    ReelRide* ride_ = nullptr;
};

}  // namespace qv
