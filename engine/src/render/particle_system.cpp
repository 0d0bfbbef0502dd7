/*
 * Emits, moves and draws small round particles. Each frame Simulate first ages and moves the
 * living ones and drops the dead, then emits from bursts and a steady rate, then refreshes the
 * bounds that LocalBounds hands to the culling. Draw turns what is left into one batch of textured
 * squares. Particle positions are in world or local space depending on simulationSpace, so Spawn,
 * Simulate, LocalBounds and Draw must agree on which it is.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/texture_cache.h"
#include "engine/render/vector_canvas.h"

namespace qv {

// Only the first enabling can start the system; disabling and enabling it again never restarts one
// that was stopped.
void ParticleSystem::OnEnabled() {
    if (playOnAwake && !awoken_) Play();
    awoken_ = true;
}

// Has no effect while already playing, so a restart needs Stop first. Resetting the cycle lets
// bursts at time 0 fire again.
void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
}

// Without clear, living particles keep moving until their lifetime ends, since Simulate moves them
// whether or not the system plays.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Frame() {
    Simulate(time().deltaTime);
}

void ParticleSystem::Spawn() {
    // At the cap the new particle is dropped, not queued for later.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Random& random = engine().random();
    Particle p;
    float angle = direction + random.Range(-spread, spread);
    float speed = random.Range(startSpeed.min, startSpeed.max);
    // The floor keeps Draw's age / lifetime from dividing by zero.
    p.lifetime = std::max(1e-3f, random.Range(startLifetime.min, startLifetime.max));
    p.size = random.Range(startSize.min, startSize.max);
    Vec2 offset;
    if (emitRadius > 0.0f) {
        // The square root spreads particles evenly over the disc: a quarter of its area lies
        // within half the radius, and a random value of 0.25 gives exactly r = 0.5 * emitRadius.
        float a = random.Range(0.0f, 2.0f * kPi), r = emitRadius * std::sqrt(random.Value());
        offset = {std::cos(a) * r, std::sin(a) * r};
    }
    Vec2 dir{std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)};
    if (simulationSpace == SimulationSpace::World) {
        Affine2 toWorld = LocalToWorld();
        p.position = toWorld.Apply(offset);
        // Direction only: the object's scale shapes the emitter, not the speed.
        p.velocity = toWorld.ApplyVector(dir).Normalized() * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    Vec2 g = gravity;
    if (simulationSpace == SimulationSpace::Local) {  // gravity is a world direction
        // Undoes the object's rotation and scale, which Draw applies again: with a y scale of 2,
        // gravity -9 becomes -4.5 here and shows as -9. An axis scaled to zero gets no gravity
        // instead of a division by zero.
        Vec3 s = object().lossyScale();
        g = Rotate(g, -object().angle());
        g = {s.x != 0 ? g.x / s.x : 0.0f, s.y != 0 ? g.y / s.y : 0.0f};
    }
    // Clamped so that strong drag stops a particle rather than reversing it: drag 4 with dt 0.5
    // would give -1.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so the freed places under maxParticles can be filled in the same
    // frame.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (playing_) {
        float from = cycleTime_;
        cycleTime_ += dt;
        // The half-open range makes a burst that falls on the border of two frames fire once, in
        // the later one.
        auto fireBursts = [&](float a, float b) {
            for (const ParticleBurst& burst : bursts)
                if (burst.time >= a && burst.time < b) Emit(burst.count);
        };
        fireBursts(from, cycleTime_);
        if (cycleTime_ >= duration) {
            if (looping && duration > 0.0f) {
                // With duration 1, a step of 0.2 from 0.9 fires bursts in [0.9, 1.1), wraps to 0.1
                // and then fires those in [0, 0.1).
                cycleTime_ = std::fmod(cycleTime_, duration);
                fireBursts(0.0f, cycleTime_);
            } else {
                playing_ = false;
            }
        }
        // Carries the fraction of a particle over to the next frame: rate 70 at dt 0.016 owes
        // 1.12, so one is emitted and 0.12 stays.
        emitDebt_ += emissionRate * dt;
        int count = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(count);
        Emit(count);
    }

    if (!particles_.empty()) {
        bounds_ = {particles_[0].position, particles_[0].position};
        float biggest = 0.0f;
        for (const Particle& p : particles_) {
            bounds_.Include(p.position);
            biggest = std::max(biggest, p.size);
        }
        // Grown by the largest size any particle can reach, because the box so far holds only
        // their centres.
        bounds_ = bounds_.Expanded(biggest * std::max(sizeOverLife.x, sizeOverLife.y));
    }
}

bool ParticleSystem::LocalBounds(Rect2& out) const {
    if (particles_.empty()) {
        out = {};
        return true;
    }
    if (simulationSpace == SimulationSpace::World) return false;  // culled particle by particle instead
    out = bounds_;
    return true;
}

namespace {

// A white disc with a soft one-texel rim, in a power-of-two size near the particles' size on screen, so
// scaling it stays close to 1:1 and keeps the rim smooth.
TextureId DiscTexture(TextureCache& textures, float diameterPx) {
    // Doubles up to 64, so a diameter of 20 gets a 32 texel disc and there are at most four
    // textures to cache.
    int size = 8;
    while (size < 64 && size < diameterPx) size *= 2;
    return textures.GetOrCreate(
        "particle-disc:" + std::to_string(size), [size](int& w, int& h, std::vector<uint8_t>& px) {
            w = h = size;
            px.assign(static_cast<size_t>(size) * size * 4, 255);
            // Alpha falls from full to none between r - 0.5 and r + 0.5; for size 8 that is from 3
            // to 4 texels off the centre.
            const float c = size * 0.5f, r = size * 0.5f - 0.5f;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
                    px[(static_cast<size_t>(y) * size + x) * 4 + 3] =
                        static_cast<uint8_t>(std::lround(Clamp01(r - d + 0.5f) * 255.0f));
                }
        });
}

}  // namespace

void ParticleSystem::Draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    const bool world = simulationSpace == SimulationSpace::World;
    const Affine2 toWorld = world ? Affine2{} : LocalToWorld();
    const Affine2 toPixels = ctx.worldToScreen * toWorld;
    const float pxPerUnit = toPixels.MeanScale();
    const Rect2 view = ctx.visibleWorld;
    quads_.clear();
    quadIndices_.clear();
    float largest = 0.0f;
    // Each particle is one upright textured square of one colour: the cheapest thing any SDL renderer
    // draws (the software one turns it into a blit).
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        float size = p.size * LerpF(sizeOverLife.x, sizeOverLife.y, t);
        if (size <= 0.0f) continue;
        Vec2 wp = world ? p.position : toWorld.Apply(p.position);
        if (!view.Expanded(size).Contains(wp)) continue;
        Color c = Multiply(colorOverLife.Evaluate(t), color);
        float d = size * pxPerUnit + 1.0f;  // the texture's rim is half a texel outside the disc
        if (d < 2.0f) {                     // dots smaller than a pixel fade instead of flickering
            // A dot 1.2 pixels wide is drawn 2 wide at 0.6 of its alpha.
            c.a *= d * 0.5f;
            d = 2.0f;
        }
        if (c.a <= 0.003f) continue;
        // The whole batch shares one texture, so the biggest square picks its resolution.
        largest = std::max(largest, d);
        Vec2 center = toPixels.Apply(p.position);
        float h = d * 0.5f;
        int base = static_cast<int>(quads_.size());
        quads_.push_back({{center.x - h, center.y - h}, c, {0, 0}});
        quads_.push_back({{center.x + h, center.y - h}, c, {1, 0}});
        quads_.push_back({{center.x + h, center.y + h}, c, {1, 1}});
        quads_.push_back({{center.x - h, center.y + h}, c, {0, 1}});
        quadIndices_.insert(quadIndices_.end(), {base, base + 1, base + 3, base + 1, base + 2, base + 3});
    }
    if (quads_.empty()) return;
    ctx.canvas.DrawTexturedTriangles(quads_.data(), static_cast<int>(quads_.size()), quadIndices_.data(),
                                     static_cast<int>(quadIndices_.size()),
                                     DiscTexture(ctx.textures, largest));
}

}  // namespace qv
