// Particles: exhaust, wheel spray, sparks, confetti. Emits by rate and by bursts, moves particles under
// gravity and drag, and draws them as soft-edged circles whose size and colour change over their life.
// Simulated in game time in Frame (time scale 0 freezes it) and seeded from the engine's random source, so
// a replayed ride shows the same particles.
#pragma once

#include <vector>

#include "engine/reflection.h"
#include "engine/render/color_gradient.h"
#include "engine/render/painter.h"
#include "engine/render/world_renderer.h"

namespace qv {

// A value drawn uniformly from [min, max]; written as a number (both ends) or [min, max].
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

template <>
struct FieldCodec<FloatRange> {
    static const char* TypeName() { return "number or [min, max]"; }
    static Json Write(const FloatRange& r, WriteContext&) {
        return r.min == r.max ? Json(r.min) : Json::array({r.min, r.max});
    }
    static bool Read(const Json& j, FloatRange& out, ReadContext& ctx) {
        if (j.is_number()) {
            out = FloatRange(j.get<float>());
            return true;
        }
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            out = FloatRange(j[0].get<float>(), j[1].get<float>());
            return true;
        }
        return ctx.Fail("expected a number or [min, max], found " + std::string(j.type_name()));
    }
};

// `count` particles at `time` seconds into each cycle of the system's duration.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;

    template <class F>
    static void Reflect(F& f) {
        f.Field("time", &ParticleBurst::time, "s");
        f.Field("count", &ParticleBurst::count);
    }
};

enum class SimulationSpace { Local, World };
template <>
struct EnumNames<SimulationSpace> {
    static constexpr std::array<NamedValue<SimulationSpace>, 2> names{
        {{SimulationSpace::Local, "local"}, {SimulationSpace::World, "world"}}};
};

class ParticleSystem : public WorldRenderer {
  public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;       // seconds per cycle (bursts repeat every cycle when looping)
    float emissionRate = 10.0f;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    FloatRange startLifetime{1.0f};
    FloatRange startSpeed{1.0f, 2.0f};  // world units per second
    FloatRange startSize{0.2f};         // diameter, world units
    float direction = 90.0f;            // degrees, counter-clockwise from +x in the object's frame
    float spread = 30.0f;               // degrees either side of the direction
    float emitRadius = 0.0f;            // particles start anywhere within this circle
    Vec2 sizeOverLife{1.0f, 1.0f};      // size multiplier at birth and at death, linear between
    ColorGradient colorOverLife;        // multiplied by the renderer's colour
    Vec2 gravity{0.0f, 0.0f};           // world units per second², in world space
    float drag = 0.0f;                  // fraction of speed lost per second
    SimulationSpace simulationSpace = SimulationSpace::World;
    int maxParticles = 200;

    template <class F>
    static void Reflect(F& f) {
        ReflectRenderer(f);
        f.Field("playOnAwake", &ParticleSystem::playOnAwake);
        f.Field("looping", &ParticleSystem::looping);
        f.Field("duration", &ParticleSystem::duration, "s");
        f.Field("emissionRate", &ParticleSystem::emissionRate, "1/s");
        f.Field("bursts", &ParticleSystem::bursts);
        f.Field("startLifetime", &ParticleSystem::startLifetime, "s");
        f.Field("startSpeed", &ParticleSystem::startSpeed, "m/s");
        f.Field("startSize", &ParticleSystem::startSize, "m");
        f.Field("direction", &ParticleSystem::direction, "deg");
        f.Field("spread", &ParticleSystem::spread, "deg");
        f.Field("emitRadius", &ParticleSystem::emitRadius, "m");
        f.Field("sizeOverLife", &ParticleSystem::sizeOverLife);
        f.Field("colorOverLife", &ParticleSystem::colorOverLife);
        f.Field("gravity", &ParticleSystem::gravity, "m/s2");
        f.Field("drag", &ParticleSystem::drag, "1/s");
        f.Field("simulationSpace", &ParticleSystem::simulationSpace);
        f.Field("maxParticles", &ParticleSystem::maxParticles);
    }

    void Play();
    // Stops emitting; the living particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Advances the simulation by `dt` seconds (the engine calls it every frame with the game's delta).
    void Simulate(float dt);

    void OnEnabled() override;
    void Frame() override;
    void Draw(RenderContext& ctx) override;
    bool LocalBounds(Rect2& out) const override;

  private:
    struct Particle {
        Vec2 position;  // world or local units, by simulation space
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.2f;
    };
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool awoken_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    Rect2 bounds_;  // of the living particles, in their simulation space
    std::vector<PaintVertex> quads_;
    std::vector<int> quadIndices_;
};

}  // namespace qv
