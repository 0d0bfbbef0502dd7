// A bike and rider drawn from a recording: copies of the look of a real rider's parts (its shapes, drawing
// layer and order), posed part by part from a sample. Translucent and behind the real rider it is the ghost
// of a best run; opaque it is the rider of a replay. It has no physics and touches nothing.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "game/replay/ride_recording.h"

namespace qv {

class Object;

class GhostRider : public Component {
  public:
    // Drawn this many places behind whatever it copies in its drawing layer.
    static constexpr int BEHIND = 40;

    // Copies the look of `parts` (objects with a ShapeRenderer) into children of this object, its colours
    // multiplied by `tint` (whose alpha fades it), `behind` places lower in their layer.
    void Build(const std::vector<Object*>& parts, Color tint, int behind = BEHIND);
    // Poses the parts; parts the sample lacks are hidden.
    void Show(const RideSample& sample);
    void SetVisible(bool visible);

    int partCount() const { return static_cast<int>(parts_.size()); }
    Object* part(int i) const { return parts_[static_cast<size_t>(i)].Get(); }

  private:
    std::vector<Ref<Object>> parts_;
};

}  // namespace qv
