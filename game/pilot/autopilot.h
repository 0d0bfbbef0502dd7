// The driving autopilot (`quorvane ride --autopilot`, and the rider of the play-through): it rides with the
// four controls and nothing else, from what a player sees on the screen: where the bike is, how it is turned
// and moving, whether its wheels touch, and the ground ahead (rays against the ground and platform layers of
// the bike's world). It never moves the bike or pushes it, and it knows nothing of how a map was made.
//
// On the ground it holds gas, eases off when the nose lifts too far for the slope (a loop-out) or the bike is
// faster than the ground ahead allows, and leans to keep both wheels down. Before an edge (a pit, a cliff) it
// works out the speed whose flight comes down softest on ground beyond it and rides at that speed; under a
// low ceiling it rides slow and flat. In the air it leans to meet the ground where the flight will end
// parallel to it. A bike that stalls rolls back a little and tries again. Whatever it is doing, it comes to
// rest short of a wall, a shut gate or a blade standing in its way, and at the edge of water, and waits there
// until the way is open.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math.h"

namespace qv {

class PlayerManager;
class PhysicsWorld;
class RaycastArea;

// The controls to hold for the next frame. lean: 1 back, -1 forward, 0 none.
struct AutopilotControls {
    bool gas = false;
    bool brake = false;
    int lean = 0;
};

// What the autopilot sees of one frame.
struct AutopilotView {
    bool valid = false;
    Vec2 position;           // m, the frame
    float angle = 0.0f;      // deg, counter-clockwise from level, in (-180, 180]
    Vec2 velocity;           // m/s
    float spin = 0.0f;       // deg/s, counter-clockwise
    bool backDown = false;   // the back wheel touches something
    bool frontDown = false;  // the front wheel touches something
    // Ground heights every SAMPLE_STEP metres from SAMPLE_BEHIND behind the frame; NaN where a ray finds
    // nothing (a gap).
    std::vector<float> ground;
    // The underside of ground overhead at the same x (a tunnel's ceiling), looked for up to CEILING_REACH
    // above the ground and CEILING_AHEAD ahead; NaN where the sky is open or it does not look.
    std::vector<float> ceiling;
    float groundX0 = 0.0f;  // x of ground[0]
    // m from the front of the bike to the first thing ahead it must stop for: something standing in its way
    // (a wall, a closed gate or barrier, a blade) or the edge of water it would drop into. NaN: the way is
    // clear.
    float blockedAhead = std::numeric_limits<float>::quiet_NaN();

    float GroundAt(float x) const;  // interpolated; NaN over a gap or outside the samples
    float SlopeAt(float x) const;   // deg, of the ground around x; 0 when unknown
    // The least room between the ground and a ceiling over [x0, x1]; +infinity under open sky.
    float ClearanceOver(float x0, float x1) const;
    bool grounded() const { return backDown || frontDown; }
};

class Autopilot {
  public:
    // --- what it sees -------------------------------------------------------------------------------------
    static constexpr float SAMPLE_STEP = 0.5f;    // m between ground rays
    static constexpr float SAMPLE_BEHIND = 4.0f;  // m of ground looked at behind the frame
    static constexpr float SAMPLE_AHEAD = 36.0f;  // m of ground looked at ahead
    static constexpr float RAY_ABOVE = 20.0f;     // rays start this far above the frame
    static constexpr float RAY_LENGTH = 60.0f;
    static constexpr float RAY_NUDGE = 0.002f;     // m a ray that found nothing moves over for a second try
    static constexpr float CEILING_REACH = 6.0f;   // m above the ground looked at for a ceiling
    static constexpr float CEILING_AHEAD = 20.0f;  // m ahead looked at for a ceiling
    static constexpr float CONTACT_SLACK = 0.05f;  // m between a tyre and the track that still counts as down

    // --- how it rides ------------------------------------------------------------------------------------
    static constexpr float CRUISE_SPEED = 16.0f;     // m/s on open ground
    static constexpr float DROP_SPEED = 7.0f;        // m/s over an edge whose far side is out of sight
    static constexpr float BRAKE_MARGIN = 2.5f;      // m/s over the wanted speed before braking
    static constexpr float LOOP_OUT_PITCH = 22.0f;   // deg nose-up over the slope: gas off, lean forward
    static constexpr float NOSE_HIGH_PITCH = 8.0f;   // deg nose-up over the slope: lean forward
    static constexpr float NOSE_LOW_PITCH = -10.0f;  // deg nose-down under the slope: lean back
    static constexpr float AIR_GAIN = 0.35f;         // s: how far ahead the lean looks at the spin in the air
    static constexpr float AIR_DEADBAND = 5.0f;      // deg of predicted error left alone in the air
    static constexpr float LANDING_NOSE_UP = 4.0f;   // deg: land a touch back wheel first
    static constexpr float STEEPEST_LANDING = 45.0f;  // deg: steeper ground is a wall, not a landing
    static constexpr float STALL_SPEED = 0.4f;        // m/s
    static constexpr float STALL_SECONDS = 1.5f;      // stalled this long: back off and try again
    static constexpr float RECOVER_SECONDS = 0.6f;

    // --- flips (only when `flips` is on) ----------------------------------------------------------------
    static constexpr float FLIP_FLIGHT = 1.8f;    // s: a flight predicted at least this long at take-off is
                                                  // flipped (a flip counts after 1.5 s in the air)
    static constexpr float FLIP_TAKEOFF = 0.15f;  // s of air within which it decides to flip
    static constexpr float FLIP_TURN = 290.0f;    // deg turned back before the landing lean takes over

    // --- edges and ceilings -----------------------------------------------------------------------------
    static constexpr float EDGE_FALL = 1.5f;          // m the ground falls within EDGE_RUN past an edge
    static constexpr float EDGE_RUN = 1.5f;           // m
    static constexpr float JUMP_SPEED_MIN = 4.0f;     // m/s, the range of take-off speeds tried at an edge
    static constexpr float JUMP_SPEED_MAX = 24.0f;    // m/s
    static constexpr float LANDING_FOOTING = 1.2f;    // m of ground wanted on both sides of a landing
    static constexpr float JUMP_BRAKE_MARGIN = 0.8f;  // m/s over the jump's speed before braking
    static constexpr float JUMP_DECIDE_DISTANCE = 12.0f;  // m: an edge nearer than this whose landing is not
                                                          // in sight is ridden as a drop
    static constexpr float LOW_CEILING = 4.5f;            // m of room under a ceiling that calls for care
    static constexpr float CEILING_SPEED = 9.0f;          // m/s under a low ceiling
    static constexpr float CEILING_PITCH = 3.0f;          // deg nose-up under a low ceiling: lean forward

    // --- what it stops for -------------------------------------------------------------------------------
    static constexpr float BLOCK_LOOK = 30.0f;  // m ahead of the frame looked along for things in the way
    static constexpr float FRONT_REACH = 1.1f;  // m from the frame to the front of the front tyre
    static constexpr float WALL_NORMAL = 0.8f;  // a face turned at least this much towards the bike is a wall
    static constexpr float POND_DROP = 2.0f;    // m the ground falls between two rays at a pond's edge
    static constexpr float STOP_MARGIN = 0.6f;  // m left between the front tyre and what it stops for
    static constexpr float STOP_DECEL = 2.5f;   // m/s^2 of braking it plans with
    static constexpr float MAX_STEP = 0.9f;     // m: a face of the ground no taller than this is ridden up

    // `frameSeconds` of game time since the last decision; with none (time stands still) the last
    // decision holds.
    AutopilotControls Decide(const PlayerManager& rider, float frameSeconds = 1.0f / 40.0f);
    AutopilotControls Decide(const AutopilotView& view, float frameSeconds);

    // Show-off riding: a back flip on every flight long enough for the flip to count, as a good player
    // does to take time off the clock. Off by default; the maps' star limits come from rides without it.
    bool flips = false;

    // The frame's view: the bike's own state and rays against the ground and platform layers.
    static AutopilotView Look(const PlayerManager& rider);

  private:
    AutopilotControls DecideMoving(const AutopilotView& view, float frameSeconds);
    AutopilotControls OnGround(const AutopilotView& view);
    AutopilotControls InAir(const AutopilotView& view);
    // Where a flight from here meets the ground (ballistic, no drag), and in how many seconds; false if it
    // finds none in sight.
    static bool PredictLanding(const AutopilotView& view, Vec2& landing, float* seconds = nullptr);
    // The first edge within `reach` ahead of x: where the ground ends (a gap) or falls EDGE_FALL within
    // EDGE_RUN (a cliff). False if there is none.
    static bool FindEdge(const AutopilotView& view, float x, float reach, float& lipX);
    // The take-off speed at the edge at lipX whose flight lands softest on solid footing; NaN if no speed
    // in range lands anywhere in sight.
    static float JumpSpeed(const AutopilotView& view, float lipX);

    // Fills view.blockedAhead: feelers along the ground ahead from wheel to head height, and a look for
    // water below a sudden drop.
    static void LookForBlocks(AutopilotView& view, const PhysicsWorld& world, const RaycastArea& area);
    // Eases off and brakes for what blockedAhead reports, whatever the rest of the ride asks for.
    static AutopilotControls Hold(const AutopilotView& view, AutopilotControls c);

    AutopilotControls last_;
    float stalled_ = 0.0f;
    float recovering_ = 0.0f;
    float airSeconds_ = 0.0f;  // of the flight under way
    float turned_ = 0.0f;      // deg turned since take-off, counter-clockwise (back) positive
    bool flipping_ = false;
};

}  // namespace qv
