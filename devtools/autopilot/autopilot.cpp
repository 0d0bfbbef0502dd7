#include "devtools/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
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
    if (Wheel* back = controller->wheel1.Get()) view.backDown = !back->isJump;
    if (Wheel* front = controller->wheel2.Get()) view.frontDown = !front->isJump;

    // The ground and everything that can be ridden on: what a player reads as the track.
    const uint32_t track = world->layers().GetMask({"Ground", "Platform", "Breakable", "Props"});
    view.groundX0 = view.position.x - SAMPLE_BEHIND;
    const int samples = static_cast<int>((SAMPLE_BEHIND + SAMPLE_AHEAD) / SAMPLE_STEP) + 1;
    view.ground.reserve(samples);
    for (int i = 0; i < samples; ++i) {
        const Vec2 from{view.groundX0 + i * SAMPLE_STEP, view.position.y + RAY_ABOVE};
        auto hit = world->Raycast(from, Vec2{0.0f, -1.0f}, RAY_LENGTH, track);
        view.ground.push_back(hit ? hit->point.y : NaN);
    }
    LookForBlocks(view, *world);
    return view;
}

void Autopilot::LookForBlocks(AutopilotView& view, const PhysicsWorld& world) {
    const PhysicsLayers& layers = world.layers();
    const uint32_t solid = layers.GetMask({"Ground", "Platform", "Breakable", "Props", "Trap", "Saw"});
    const uint32_t blades = layers.GetMask({"Trap", "Saw"});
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
        auto hit = world.Raycast(from, along, BLOCK_LOOK, solid);
        if (!hit || !hit->collider) continue;
        const bool blade = (blades >> (hit->collider->object().layer() & 31)) & 1u;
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
                world.Raycast(Vec2{x + d + 0.5f, prev}, Vec2{0.0f, -1.0f}, prev - g + 1.0f, water, true);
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

    // A stalled bike (stuck on a climb, nose in a bump) lets go, rolls back a little and goes again.
    if (recovering_ > 0.0f) {
        recovering_ -= frameSeconds;
        AutopilotControls back;
        back.lean = view.angle > view.SlopeAt(view.position.x) ? -1 : 1;
        return back;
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
    return Hold(view, view.grounded() ? OnGround(view) : InAir(view));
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
    const float speed = view.velocity.x;

    // How fast the ground ahead allows: slow down for a drop or a gap within the next second or two.
    float wanted = CRUISE_SPEED;
    const float here = view.GroundAt(x);
    const float reach = std::clamp(speed * 1.5f, 6.0f, SAMPLE_AHEAD);
    for (float d = 1.0f; d <= reach; d += SAMPLE_STEP) {
        const float g = view.GroundAt(x + d);
        if (std::isnan(g) || (!std::isnan(here) && here - g > DROP_HEIGHT)) {
            wanted = DROP_SPEED;
            break;
        }
    }

    c.gas = speed < wanted;
    c.brake = speed > wanted + BRAKE_MARGIN;

    if (pitch > LOOP_OUT_PITCH) {
        c.gas = false;
        c.lean = -1;
    } else if (pitch > NOSE_HIGH_PITCH) {
        c.lean = -1;
    } else if (pitch < NOSE_LOW_PITCH) {
        c.lean = 1;
    }
    return c;
}

bool Autopilot::PredictLanding(const AutopilotView& view, Vec2& landing) {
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
            return true;
        }
    }
    return false;
}

AutopilotControls Autopilot::InAir(const AutopilotView& view) {
    AutopilotControls c;
    c.gas = true;  // land with the wheel turning
    Vec2 landing;
    const float target = (PredictLanding(view, landing) ? view.SlopeAt(landing.x) : 0.0f) + LANDING_NOSE_UP;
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
