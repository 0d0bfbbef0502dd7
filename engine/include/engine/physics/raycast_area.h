// Many rays cast into one region of a physics world at the same instant (the autopilot's look at the track
// ahead, a hundred and more rays a frame). The fixtures of the region are gathered with one query of the
// broad phase and sorted into columns a metre wide, so that each ray tests only the few shapes in the columns
// it crosses instead of walking the world's tree from the top.
//
// Each hit is the one PhysicsWorld::Raycast reports, to the last bit: the same shape tests on the same
// inputs, the closest one kept. A ray that leaves the gathered region, or that meets two surfaces at exactly
// the same distance (where the world's answer depends on the order its tree is walked in), is handed to the
// world's own raycast. What was gathered holds until the world steps or something in it is moved, added or
// removed.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"

namespace qv {

class RaycastArea {
  public:
    RaycastArea();
    ~RaycastArea();
    RaycastArea(const RaycastArea&) = delete;
    RaycastArea& operator=(const RaycastArea&) = delete;

    // Gathers the fixtures on the layers of `layerMask` (sensors too with `includeTriggers`) whose bounds
    // touch the box from `lo` to `hi`, forgetting the last gathering.
    void Gather(const PhysicsWorld& world, Vec2 lo, Vec2 hi, uint32_t layerMask = kAllLayers,
                bool includeTriggers = true);
    // As PhysicsWorld::Raycast on the gathered world. A ray that asks for layers or sensors the gathering
    // left out goes to the world too.
    std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance,
                                      uint32_t layerMask = kAllLayers, bool includeTriggers = false) const;

    size_t gathered() const;
    // Rays answered by the world's raycast since the last gathering.
    int handedOver() const { return handedOver_; }

  private:
    struct Candidate;
    static constexpr float COLUMN_WIDTH = 1.0f;  // m

    int ColumnOf(float x) const;

    const PhysicsWorld* world_ = nullptr;
    Vec2 lo_, hi_;
    uint32_t layerMask_ = 0;
    bool triggers_ = false;
    std::vector<Candidate> candidates_;
    // The candidates of each column, in the order they were gathered: column c holds
    // members_[starts_[c]] up to members_[starts_[c + 1]].
    std::vector<int> starts_;
    std::vector<int> members_;
    mutable std::vector<uint32_t> seen_;  // the ray that last tested each candidate
    mutable uint32_t ray_ = 0;
    mutable int handedOver_ = 0;
};

}  // namespace qv
