/*
 * Answers rays within one rectangle from a snapshot of the shapes in it, so that the world need
 * not be searched for each. Gather copies the matching entries of the broad phase and sorts their
 * indices into vertical columns; Raycast then visits just the columns a ray spans. A ray the
 * snapshot can't answer, or whose closest hit is tied, goes to the world. Gather has to run again
 * once shapes are added, moved or destroyed. Raycast is const yet changes shared scratch state, so
 * rays on one area must not run concurrently.
 */
#include "engine/physics/raycast_area.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "physics_internal.h"

namespace qv {

struct RaycastArea::Candidate {
    // Borrowed from the world: it dangles once the fixture is destroyed, so no ray may follow
    // until the next Gather.
    b2Fixture* fixture;
    int child;
    b2AABB box;  // the broad phase's fattened box, the one its tree culls with
};

RaycastArea::RaycastArea() = default;
RaycastArea::~RaycastArea() = default;

size_t RaycastArea::gathered() const {
    return candidates_.size();
}

// starts_ has one entry more than there are columns: with 5 entries the last column is 3. Boxes
// reaching past the area land in the first or last column. The clamp comes before the cast, as a
// float outside int's range can't be converted, and the negated test sends NaN to column 0.
int RaycastArea::ColumnOf(float x) const {
    const int last = static_cast<int>(starts_.size()) - 2;
    const float f = std::floor((x - lo_.x) / COLUMN_WIDTH);
    if (!(f > 0.0f)) return 0;
    return f >= static_cast<float>(last) ? last : static_cast<int>(f);
}

void RaycastArea::Gather(const PhysicsWorld& world, Vec2 lo, Vec2 hi, uint32_t layerMask,
                         bool includeTriggers) {
    world_ = &world;
    lo_ = lo;
    hi_ = hi;
    layerMask_ = layerMask;
    triggers_ = includeTriggers;
    candidates_.clear();
    handedOver_ = 0;
    const b2BroadPhase& broadPhase = world.impl().world.GetContactManager().m_broadPhase;
    // What no ray of the gathered layers could report stays out.
    struct Query {
        const b2BroadPhase* broadPhase;
        std::vector<Candidate>* out;
        uint32_t mask;
        bool triggers;
        bool QueryCallback(int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            const Collider* c = ColliderOf(proxy->fixture);
            if (!c || !((mask >> (c->cachedLayer & 31)) & 1u)) return true;
            if (proxy->fixture->IsSensor() && !triggers) return true;
            if (!proxy->fixture->GetBody()->IsEnabled()) return true;
            out->push_back({proxy->fixture, proxy->childIndex, broadPhase->GetFatAABB(proxyId)});
            return true;
        }
    } query{&broadPhase, &candidates_, layerMask, includeTriggers};
    b2AABB box;
    box.lowerBound = ToB2(lo);
    box.upperBound = ToB2(hi);
    broadPhase.Query(&query, box);

    // Counts per column, then the members laid out column after column.
    const int columns = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / COLUMN_WIDTH)));
    starts_.assign(static_cast<size_t>(columns) + 1, 0);
    for (const Candidate& c : candidates_)
        for (int k = ColumnOf(c.box.lowerBound.x), end = ColumnOf(c.box.upperBound.x); k <= end; ++k)
            ++starts_[static_cast<size_t>(k) + 1];
    // Running sums turn the counts into offsets. With A in columns 0 and 1 and B in column 1,
    // starts_ goes from 0, 1, 2 to 0, 1, 3, and members_ becomes A, A, B: column k owns starts_[k]
    // up to, not including, starts_[k + 1].
    for (size_t k = 1; k < starts_.size(); ++k) starts_[k] += starts_[k - 1];
    members_.resize(static_cast<size_t>(starts_.back()));
    std::vector<int> fill(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& c = candidates_[i];
        for (int k = ColumnOf(c.box.lowerBound.x), end = ColumnOf(c.box.upperBound.x); k <= end; ++k)
            members_[static_cast<size_t>(fill[static_cast<size_t>(k)]++)] = static_cast<int>(i);
    }
    seen_.assign(candidates_.size(), 0);
    ray_ = 0;
}

std::optional<RaycastHit> RaycastArea::Raycast(Vec2 origin, Vec2 direction, float distance,
                                               uint32_t layerMask, bool includeTriggers) const {
    if (!world_) return std::nullopt;
    // The ray exactly as the world builds it.
    const Vec2 dir = direction.Normalized();
    if (distance <= 0.0f || dir.LengthSquared() == 0.0f) return std::nullopt;
    const Vec2 end = origin + dir * distance;
    b2RayCastInput input;
    input.p1 = ToB2(origin);
    input.p2 = ToB2(end);
    input.maxFraction = 1.0f;
    b2AABB segment;
    segment.lowerBound = b2Min(input.p1, input.p2);
    segment.upperBound = b2Max(input.p1, input.p2);
    auto handOver = [&] {
        ++handedOver_;
        return world_->Raycast(origin, direction, distance, layerMask, includeTriggers);
    };
    // The area answers only what it gathered: a subset of its layers, triggers only if they were
    // taken in, and a ray wholly inside the rectangle. Written as a negation, the bounds test also
    // hands over NaN coordinates.
    if (starts_.empty() || (layerMask & ~layerMask_) != 0 || (includeTriggers && !triggers_) ||
        !(segment.lowerBound.x >= lo_.x && segment.lowerBound.y >= lo_.y && segment.upperBound.x <= hi_.x &&
          segment.upperBound.y <= hi_.y))
        return handOver();

    // Every shape the ray crosses, tested against the whole ray: the world's walk only skips shapes beyond
    // its closest hit so far, which could not have been the closest. Its filter is the world's.
    if (++ray_ == 0) {
        // After the counter wraps to 0, old stamps could equal new ray numbers and hide shapes, so
        // they are wiped.
        std::fill(seen_.begin(), seen_.end(), 0u);
        ray_ = 1;
    }
    float best = 2.0f;
    const Candidate* closest = nullptr;
    b2Vec2 normal(0.0f, 0.0f);
    bool tie = false;
    // Neighbouring columns lie next to each other in members_, so the ray's span is one slice. A
    // shape in several columns appears there several times; its stamp in seen_ lets it be tested
    // once.
    const int first = starts_[static_cast<size_t>(ColumnOf(segment.lowerBound.x))];
    const int last = starts_[static_cast<size_t>(ColumnOf(segment.upperBound.x)) + 1];
    for (int m = first; m < last; ++m) {
        const int index = members_[static_cast<size_t>(m)];
        if (seen_[static_cast<size_t>(index)] == ray_) continue;
        seen_[static_cast<size_t>(index)] = ray_;
        const Candidate& c = candidates_[static_cast<size_t>(index)];
        if (!b2TestOverlap(c.box, segment)) continue;
        b2Fixture* f = c.fixture;
        const Collider* collider = ColliderOf(f);
        if (!collider || !((layerMask >> (collider->cachedLayer & 31)) & 1u)) continue;
        if (f->IsSensor() && !includeTriggers) continue;
        if (!f->GetBody()->IsEnabled()) continue;
        b2RayCastOutput out;
        if (!f->RayCast(&out, input, c.child)) continue;
        if (out.fraction < best) {
            best = out.fraction;
            closest = &c;
            normal = out.normal;
            tie = false;
        } else if (out.fraction == best) {
            tie = true;
        }
    }
    // Which of two equally near shapes the world reports depends on its own walk, so it decides. A
    // nearer hit found later clears the tie.
    if (tie) return handOver();
    if (!closest) return std::nullopt;
    const b2Vec2 point = (1.0f - best) * input.p1 + best * input.p2;
    RaycastHit hit{ColliderOf(closest->fixture), FromB2(point), FromB2(normal), best};
    hit.distance = best * distance;
    return hit;
}

}  // namespace qv
