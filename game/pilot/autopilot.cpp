#include "game/pilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/object.h"
#include "engine/physics/chain_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_area.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "game/bike/wheel.h"

namespace qv {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float GRAVITY = 9.81f;

float Wrap180(float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg > 180.0f) deg -= 360.0f;
    if (deg <= -180.0f) deg += 360.0f;
    return deg;
}

// Whether a ray's hit is the underside of a ceiling: a chain written right to left there, solid below, as the
// rock of a tunnel's roof shows. The segment that tells is the nearest of those spanning the hit's x (the
// first of equals); each chain's segments are sorted into columns by x once a look, as a look asks about the
// same few chains a hundred times.
class CeilingTest {
  public:
    bool IsCeiling(const RaycastHit& hit) {
        const Chain* found = Find(hit.collider);
        if (!found) return false;
        const Chain& c = *found;
        const ChainCollider* chain = c.collider;
        // The chain's local frame, as Object::InverseTransformPoint works it out.
        Vec2 p = Rotate(hit.point - c.position, -c.angle);
        p = Vec2{c.scale.x != 0.0f ? p.x / c.scale.x : 0.0f, c.scale.y != 0.0f ? p.y / c.scale.y : 0.0f} -
            chain->offset;
        const std::vector<Vec2>& points = chain->points;
        size_t best = 0;
        float bestDistance = std::numeric_limits<float>::infinity();
        const float f = std::floor((p.x - c.x0) / COLUMN);
        if (f >= 0.0f && f < static_cast<float>(c.starts.size() - 1)) {
            const size_t k = static_cast<size_t>(f);
            for (int m = c.starts[k]; m < c.starts[k + 1]; ++m) {
                const size_t i = static_cast<size_t>(c.members[static_cast<size_t>(m)]);
                const Vec2 a = points[i], b = points[i + 1];
                if (std::min(a.x, b.x) > p.x + SLACK || std::max(a.x, b.x) < p.x - SLACK) continue;
                const Vec2 ab = b - a;
                const float length2 = ab.LengthSquared();
                const float t = length2 > 0.0f ? std::clamp(Dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
                const float distance = (a + ab * t - p).LengthSquared();
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = i;
                }
            }
        }
        return points[best + 1].x < points[best].x;
    }

  private:
    static constexpr float SLACK = 0.01f;  // m either side of the hit's x a segment may end
    static constexpr float COLUMN = 1.0f;  // m

    struct Chain {
        const Collider* seen = nullptr;
        const ChainCollider* collider = nullptr;  // nullptr: what was seen is no open chain
        Vec2 position;
        float angle = 0.0f;
        Vec3 scale;
        float x0 = 0.0f;
        // The segments (by their first point) of each column in ascending order: column k holds
        // members[starts[k]] up to members[starts[k + 1]].
        std::vector<int> starts;
        std::vector<int> members;
    };

    // The chain's index, or nullptr for a collider that is no open chain.
    const Chain* Find(const Collider* collider) {
        for (const Chain& c : chains_)
            if (c.seen == collider) return c.collider ? &c : nullptr;
        const auto* chain = dynamic_cast<const ChainCollider*>(collider);
        if (!chain || chain->loop || chain->points.size() < 2) {
            chains_.emplace_back().seen = collider;
            return nullptr;
        }
        return &Index(*chain);
    }

    const Chain& Index(const ChainCollider& chain) {
        Chain& c = chains_.emplace_back();
        c.seen = &chain;
        c.collider = &chain;
        const Object& o = chain.object();
        c.position = o.position().xy();
        c.angle = o.angle();
        c.scale = o.lossyScale();
        const std::vector<Vec2>& points = chain.points;
        float lo = std::numeric_limits<float>::infinity(), hi = -lo;
        for (const Vec2& q : points) {
            lo = std::min(lo, q.x);
            hi = std::max(hi, q.x);
        }
        c.x0 = lo - 2.0f * SLACK;
        const size_t columns = static_cast<size_t>(std::ceil((hi + 2.0f * SLACK - c.x0) / COLUMN)) + 1;
        auto column = [&](float x) {
            const float f = std::floor((x - c.x0) / COLUMN);
            return std::min(columns - 1, static_cast<size_t>(std::max(0.0f, f)));
        };
        c.starts.assign(columns + 1, 0);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> fill(c.starts.begin(), c.starts.end() - 1);
            if (pass == 1) c.members.resize(static_cast<size_t>(c.starts.back()));
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const float a = std::min(points[i].x, points[i + 1].x) - 2.0f * SLACK;
                const float b = std::max(points[i].x, points[i + 1].x) + 2.0f * SLACK;
                for (size_t k = column(a), end = column(b); k <= end; ++k) {
                    if (pass == 0)
                        ++c.starts[k + 1];
                    else
                        c.members[static_cast<size_t>(fill[k]++)] = static_cast<int>(i);
                }
            }
            if (pass == 0)
                for (size_t k = 1; k < c.starts.size(); ++k) c.starts[k] += c.starts[k - 1];
        }
        return c;
    }

    std::vector<Chain> chains_;
};

// Whether the wheel is on something, as a player sees it: the tyre against the track. The wheel's own contact
// flag only holds between the world step and the controller's step, which a frame boundary never falls in.
bool Touches(const Wheel* wheel, const PhysicsWorld& world, uint32_t track) {
    if (!wheel) return false;
    if (!wheel->isJump) return true;
    const Rigidbody* body = wheel->object().GetComponent<Rigidbody>();
    const CircleCollider* tyre = wheel->object().GetComponent<CircleCollider>();
    if (!body || !tyre || !body->hasBody()) return false;
    return !world.OverlapCircle(body->position(), tyre->radius + Autopilot::CONTACT_SLACK, track, false)
                .empty();
}

}  // namespace

float AutopilotView::GroundAt(float x) const {
    const float f = (x - groundX0) / Autopilot::SAMPLE_STEP;
    if (f < 0.0f || ground.empty()) return NaN;
    const size_t i = static_cast<size_t>(f);
    if (i + 1 >= ground.size()) return i < ground.size() ? ground[i] : NaN;
    const float t = f - static_cast<float>(i);
    return ground[i] + (ground[i + 1] - ground[i]) * t;
}

float AutopilotView::SlopeAt(float x) const {
    const float a = GroundAt(x - 0.75f), b = GroundAt(x + 0.75f);
    if (std::isnan(a) || std::isnan(b)) return 0.0f;
    return std::atan2(b - a, 1.5f) * 180.0f / 3.14159265f;
}

float AutopilotView::ClearanceOver(float x0, float x1) const {
    float room = std::numeric_limits<float>::infinity();
    if (ceiling.size() != ground.size()) return room;
    for (size_t i = 0; i < ground.size(); ++i) {
        const float x = groundX0 + static_cast<float>(i) * Autopilot::SAMPLE_STEP;
        if (x < x0 || x > x1 || std::isnan(ceiling[i]) || std::isnan(ground[i])) continue;
        room = std::min(room, ceiling[i] - ground[i]);
    }
    return room;
}

AutopilotView Autopilot::Look(const PlayerManager& rider) {
    AutopilotView view;
    MotoController* controller = rider.motoControl.Get();
    Rigidbody* frame = rider.moto.Get();
    if (!controller || !frame || !frame->hasBody()) return view;
    PhysicsWorld* world = frame->object().scene().physics();
    if (!world) return view;
    view.valid = true;
    view.position = frame->position();
    view.angle = Wrap180(frame->rotation());
    view.velocity = frame->velocity();
    view.spin = frame->angularVelocity();
    // The ground and everything that can be ridden on: what a player reads as the track.
    const uint32_t track = world->layers().GetMask({"Ground", "Platform", "Breakable", "Props"});
    view.backDown = Touches(controller->wheel1.Get(), *world, track);
    view.frontDown = Touches(controller->wheel2.Get(), *world, track);

    // Every ray of the look starts and ends inside this box but for a feeler along a steep slope, which the
    // area hands to the world.
    // Only what any of them looks for: the track, what stands in the way, water.
    RaycastArea area;
    area.Gather(
        *world, view.position + Vec2{-SAMPLE_BEHIND - 1.0f, -RAY_LENGTH + RAY_ABOVE - 1.0f},
        view.position + Vec2{SAMPLE_AHEAD + 1.0f, RAY_ABOVE + CEILING_REACH + 1.0f},
        world->layers().GetMask({"Ground", "Platform", "Breakable", "Props", "Trap", "Saw", "Water"}));
    CeilingTest ceilings;

    view.groundX0 = view.position.x - SAMPLE_BEHIND;
    const int samples = static_cast<int>((SAMPLE_BEHIND + SAMPLE_AHEAD) / SAMPLE_STEP) + 1;
    view.ground.reserve(samples);
    for (int i = 0; i < samples; ++i) {
        Vec2 from{view.groundX0 + i * SAMPLE_STEP, view.position.y + RAY_ABOVE};
        float left = RAY_LENGTH;
        auto hit = area.Raycast(from, Vec2{0.0f, -1.0f}, left, track);
        if (!hit) {
            // A ray straight through a vertex of the ground can slip between its two edges.
            from.x += RAY_NUDGE;
            hit = area.Raycast(from, Vec2{0.0f, -1.0f}, left, track);
        }
        // Look past the rock of a ceiling to the ground below it.
        for (int pass = 0; hit && ceilings.IsCeiling(*hit) && pass < 3; ++pass) {
            left -= from.y - hit->point.y + 0.02f;
            from.y = hit->point.y - 0.02f;
            hit = left > 0.0f ? area.Raycast(from, Vec2{0.0f, -1.0f}, left, track) : std::nullopt;
        }
        view.ground.push_back(hit ? hit->point.y : NaN);
    }
    // What hangs over the ground: rays up from it find the underside of a ceiling.
    const uint32_t overhead = world->layers().GetMask({"Ground"});
    view.ceiling.reserve(samples);
    for (int i = 0; i < samples; ++i) {
        const float g = view.ground[i];
        const float x = view.groundX0 + i * SAMPLE_STEP;
        std::optional<RaycastHit> hit;
        if (!std::isnan(g) && x < view.position.x + CEILING_AHEAD)
            hit = area.Raycast(Vec2{x, g + 0.05f}, Vec2{0.0f, 1.0f}, CEILING_REACH, overhead);
        view.ceiling.push_back(hit ? hit->point.y : NaN);
    }
    LookForBlocks(view, *world, area);
    return view;
}

// A face of the ground no taller than a stair: the ground seen from above climbs less than MAX_STEP across
// it, so the bike rides up it rather than stopping. (Only for the ground itself: a thin gate or barrier
// has the same ground on both sides.)
static bool IsRideableStep(const AutopilotView& view, float x) {
    const float below = view.GroundAt(x - 0.4f), above = view.GroundAt(x + 0.4f);
    return !std::isnan(below) && !std::isnan(above) && above - below < Autopilot::MAX_STEP;
}

void Autopilot::LookForBlocks(AutopilotView& view, const PhysicsWorld& world, const RaycastArea& area) {
    const PhysicsLayers& layers = world.layers();
    const uint32_t solid = layers.GetMask({"Ground", "Platform", "Breakable", "Props", "Trap", "Saw"});
    const uint32_t blades = layers.GetMask({"Trap", "Saw"});
    const uint32_t ground = layers.GetMask({"Ground"});
    const float x = view.position.x;
    float here = view.GroundAt(x);
    if (std::isnan(here)) here = view.position.y - 0.75f;
    const float rad = view.SlopeAt(x) * 3.14159265f / 180.0f;
    const Vec2 along{std::cos(rad), std::sin(rad)};
    float nearest = NaN;
    auto consider = [&](float d) {
        d = std::max(0.0f, d);
        if (std::isnan(nearest) || d < nearest) nearest = d;
    };

    // Feelers along the ground: what a rider sees standing in front of the bike. A step lower than the
    // lowest one is ridden over.
    for (float h = 0.45f; h < 2.5f; h += 0.3f) {
        const Vec2 from{x, here + h};
        auto hit = area.Raycast(from, along, BLOCK_LOOK, solid);
        if (!hit || !hit->collider) continue;
        const bool blade = (blades >> (hit->collider->object().layer() & 31)) & 1u;
        const bool terrain = (ground >> (hit->collider->object().layer() & 31)) & 1u;
        if (terrain && IsRideableStep(view, hit->point.x)) continue;
        if (blade || hit->normal.x < -WALL_NORMAL) consider(hit->distance - FRONT_REACH);
    }

    // A sudden drop with water below it: stop at the edge until something to ride on spans it.
    const uint32_t water = layers.GetMask({"Water"});
    float prev = view.GroundAt(x + 0.5f);
    for (float d = 1.0f; d <= BLOCK_LOOK; d += SAMPLE_STEP) {
        const float g = view.GroundAt(x + d);
        if (std::isnan(g) || std::isnan(prev)) {
            prev = g;
            continue;
        }
        if (prev - g > POND_DROP) {
            auto wet =
                area.Raycast(Vec2{x + d + 0.5f, prev}, Vec2{0.0f, -1.0f}, prev - g + 1.0f, water, true);
            if (wet) consider(d - SAMPLE_STEP - FRONT_REACH);
            break;
        }
        prev = g;
    }
    view.blockedAhead = nearest;
}

AutopilotControls Autopilot::Decide(const PlayerManager& rider, float frameSeconds) {
    return Decide(Look(rider), frameSeconds);
}

AutopilotControls Autopilot::Decide(const AutopilotView& view, float frameSeconds) {
    if (!view.valid) return {};
    // While game time stands still (a countdown, a pause) nothing moves to decide on, and a bike held
    // still by it has not stalled.
    if (frameSeconds <= 0.0f) return last_;
    last_ = DecideMoving(view, frameSeconds);
    return last_;
}

AutopilotControls Autopilot::DecideMoving(const AutopilotView& view, float frameSeconds) {
    // A stalled bike (stuck on a climb, nose in a bump) lets go, rolls back a little and goes again.
    if (recovering_ > 0.0f) {
        recovering_ -= frameSeconds;
        AutopilotControls back;
        back.lean = view.angle > view.SlopeAt(view.position.x) ? -1 : 1;
        return back;
    }
    if (view.grounded()) {
        airSeconds_ = turned_ = 0.0f;
        flipping_ = false;
    } else {
        airSeconds_ += frameSeconds;
        turned_ += view.spin * frameSeconds;
    }
    const bool waiting = !std::isnan(view.blockedAhead) && view.blockedAhead < STOP_MARGIN + 1.0f;
    if (view.grounded() && std::fabs(view.velocity.x) < STALL_SPEED && !waiting)
        stalled_ += frameSeconds;
    else
        stalled_ = 0.0f;
    if (stalled_ > STALL_SECONDS) {
        stalled_ = 0.0f;
        recovering_ = RECOVER_SECONDS;
        return {};
    }
    // Nothing in the way can be stopped for in the air: gas and brake there only spin the wheel.
    return view.grounded() ? Hold(view, OnGround(view)) : InAir(view);
}

AutopilotControls Autopilot::Hold(const AutopilotView& view, AutopilotControls c) {
    if (std::isnan(view.blockedAhead)) return c;
    // Slow so as to come to rest short of it, and wait there until it has gone.
    const float room = std::max(0.0f, view.blockedAhead - STOP_MARGIN);
    const float stopSpeed = std::sqrt(2.0f * STOP_DECEL * room);
    const float speed = view.velocity.x;
    if (speed >= stopSpeed) c.gas = false;
    c.brake = c.brake || room <= 0.0f || speed > stopSpeed + 0.3f;
    return c;
}

AutopilotControls Autopilot::OnGround(const AutopilotView& view) {
    AutopilotControls c;
    const float x = view.position.x;
    const float slope = view.SlopeAt(x);
    const float pitch = view.angle - slope;  // nose-up over the ground under the bike
    float speed = view.velocity.x;

    // How fast the ground ahead allows: the speed that clears an edge ahead within the next second or two;
    // slow over an edge whose far side it cannot see.
    float wanted = CRUISE_SPEED;
    float brakeMargin = BRAKE_MARGIN;
    const float here = view.GroundAt(x);
    const float reach = std::clamp(speed * 1.5f, 6.0f, SAMPLE_AHEAD);
    float lipX = 0.0f;
    const bool edge = FindEdge(view, x, reach, lipX);
    const float jump = edge ? JumpSpeed(view, lipX) : NaN;
    if (!std::isnan(jump) && !std::isnan(here)) {
        // The speed now that leaves the lip at the jump's speed, the climb (or the run down) to it
        // counted; measured along the ground, where the climb takes it.
        const float lift = view.GroundAt(lipX) - here;
        wanted = std::sqrt(std::max(0.0f, jump * jump + 2.0f * GRAVITY * lift));
        speed = view.velocity.Length();
        brakeMargin = JUMP_BRAKE_MARGIN;
    } else if (edge && lipX - x < JUMP_DECIDE_DISTANCE) {
        // An edge close by whose far side is out of sight: go over it slowly.
        wanted = DROP_SPEED;
    }

    // Under a low ceiling a hop or a wheelie puts the rider's head into the rock.
    // The tighter the room, the slower: bumps under it throw the bike up.
    const float room = view.ClearanceOver(x - 1.5f, x + std::max(4.0f, speed));
    const bool lowCeiling = room < LOW_CEILING;
    if (lowCeiling) wanted = std::min(wanted, CEILING_SPEED * std::clamp((room - 1.8f) / 1.7f, 0.5f, 1.0f));

    c.gas = speed < wanted;
    c.brake = speed > wanted + brakeMargin;

    if (lowCeiling && pitch > CEILING_PITCH) {
        c.gas = pitch < LOOP_OUT_PITCH * 0.5f && c.gas;
        c.lean = -1;
    } else if (pitch > LOOP_OUT_PITCH) {
        c.gas = false;
        c.lean = -1;
    } else if (pitch > NOSE_HIGH_PITCH) {
        c.lean = -1;
    } else if (pitch < NOSE_LOW_PITCH) {
        c.lean = 1;
    }
    return c;
}

bool Autopilot::FindEdge(const AutopilotView& view, float x, float reach, float& lipX) {
    for (float d = 0.5f; d <= reach; d += SAMPLE_STEP) {
        const float g = view.GroundAt(x + d);
        if (std::isnan(g)) continue;  // behind a gap already
        // The lip is the last ground before the sky opens or a face falls away.
        const float next = view.GroundAt(x + d + SAMPLE_STEP);
        if (std::isnan(next)) {
            lipX = x + d;
            return true;
        }
        if (g - next < 0.5f) continue;
        for (float run = SAMPLE_STEP; run <= EDGE_RUN + 1e-3f; run += SAMPLE_STEP) {
            const float past = view.GroundAt(x + d + run);
            if (std::isnan(past) || g - past >= EDGE_FALL) {
                lipX = x + d;
                return true;
            }
        }
    }
    return false;
}

namespace {

// A place to come down on: ground on both sides of it without a step, and no wall just after it (the far
// side of a pit that the flight fell short of).
bool GoodFooting(const AutopilotView& view, float x) {
    const float g = view.GroundAt(x);
    if (std::isnan(g)) return false;
    for (float dx = -Autopilot::LANDING_FOOTING; dx <= Autopilot::LANDING_FOOTING;
         dx += Autopilot::SAMPLE_STEP) {
        const float h = view.GroundAt(x + dx);
        if (std::isnan(h) || std::fabs(h - g) > 1.0f) return false;
    }
    for (float dx = Autopilot::SAMPLE_STEP; dx <= 3.0f; dx += Autopilot::SAMPLE_STEP) {
        const float h = view.GroundAt(x + dx);
        if (!std::isnan(h) && h - g > 0.8f * dx + 0.5f) return false;
    }
    return true;
}

}  // namespace

float Autopilot::JumpSpeed(const AutopilotView& view, float lipX) {
    const float lip = view.GroundAt(lipX);
    const float before = view.GroundAt(lipX - 1.0f);
    const float standing = view.position.y - view.GroundAt(view.position.x);
    if (std::isnan(lip) || std::isnan(before) || std::isnan(standing)) return NaN;
    const float takeOff = std::atan2(lip - before, 1.0f);
    const float height = std::clamp(standing, 0.3f, 1.2f);
    // A flight higher than the highest ground in sight has not come down yet, and one past the last sample
    // never will in sight (it only goes on forward): neither needs the ground looked up.
    float top = -std::numeric_limits<float>::infinity();
    for (float g : view.ground)
        if (!std::isnan(g)) top = std::max(top, g);
    const float above = top + height + 0.01f + 1e-4f * std::fabs(top);
    const float sampled = static_cast<float>(view.ground.size());
    float best = NaN, bestScore = std::numeric_limits<float>::infinity();
    for (float v = JUMP_SPEED_MIN; v <= JUMP_SPEED_MAX + 1e-3f; v += 0.5f) {
        Vec2 p{lipX, lip + height};
        Vec2 vel{v * std::cos(takeOff), v * std::sin(takeOff)};
        constexpr float dt = 0.02f;
        for (int i = 0; i < 250; ++i) {
            p.x += vel.x * dt;
            p.y += vel.y * dt;
            vel.y -= GRAVITY * dt;
            if (p.x < lipX + 0.5f || p.y > above) continue;
            if ((p.x - view.groundX0) / SAMPLE_STEP >= sampled) break;
            const float g = view.GroundAt(p.x);
            if (std::isnan(g) || p.y > g + height) continue;
            if (GoodFooting(view, p.x)) {
                // The softest landing: the least speed into the ground, then the slower take-off.
                const float slope = view.SlopeAt(p.x) * 3.14159265f / 180.0f;
                const float into = -(vel.x * -std::sin(slope) + vel.y * std::cos(slope));
                const float score = std::max(0.0f, into) + 0.1f * v;
                if (score < bestScore) {
                    bestScore = score;
                    best = v;
                }
            }
            break;
        }
    }
    return best;
}

bool Autopilot::PredictLanding(const AutopilotView& view, Vec2& landing, float* seconds) {
    Vec2 p = view.position;
    Vec2 v = view.velocity;
    constexpr float dt = 0.05f;
    for (int i = 0; i < 80; ++i) {
        p.x += v.x * dt;
        p.y += v.y * dt;
        v.y -= GRAVITY * dt;
        const float g = view.GroundAt(p.x);
        if (!std::isnan(g) && p.y <= g + 0.6f) {
            landing = p;
            if (seconds) *seconds = (i + 1) * dt;
            return true;
        }
    }
    return false;
}

AutopilotControls Autopilot::InAir(const AutopilotView& view) {
    AutopilotControls c;
    c.gas = true;  // land with the wheel turning
    Vec2 landing;
    float remaining = 0.0f;
    const bool lands = PredictLanding(view, landing, &remaining);
    // A long flight: throw a back flip first, and let the landing lean below bring the wheels round to the
    // ground after it.
    if (flips && airSeconds_ <= FLIP_TAKEOFF && lands && airSeconds_ + remaining >= FLIP_FLIGHT)
        flipping_ = true;
    if (flipping_ && turned_ < FLIP_TURN) {
        c.lean = 1;
        return c;
    }
    flipping_ = false;
    // A face steeper than any landing (the far wall of a pit the flight falls short of) is met as level
    // ground would be: nose up into it only stalls the bike against it.
    float slope = lands ? view.SlopeAt(landing.x) : 0.0f;
    if (std::fabs(slope) > STEEPEST_LANDING) slope = 0.0f;
    const float target = slope + LANDING_NOSE_UP;
    // Where the spin will have turned the bike a moment from now, against where it should be.
    const float predicted = view.angle + view.spin * AIR_GAIN;
    const float error = Wrap180(target - predicted);
    if (error > AIR_DEADBAND)
        c.lean = 1;
    else if (error < -AIR_DEADBAND)
        c.lean = -1;
    return c;
}

}  // namespace qv
