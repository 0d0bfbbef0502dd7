/*
 * Assembles and runs a self-contained ride in a second engine that lives beside the game's. Build
 * fills that engine with systems, shared templates, a camera, the map and a bike, and gives up
 * with a reason at the first piece that fails. From then on Advance makes the autopilot's
 * decision, steps the world and moves the camera, in that order, and PlaceRider swaps in a new
 * bike some time after a crash. Code that touches the world's objects relies on the ride's engine
 * and hub being current, so Build, Advance and the destructor each enter both scopes first.
 */
#include "game/services/reel_ride.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/audio_system.h"
#include "engine/data/resources.h"
#include "engine/data/template.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "game/core/physic_setting.h"
#include "game/maps/back_ground_manager.h"
#include "game/maps/map_manager.h"
#include "game/objects/smart_pool.h"

namespace qv {
namespace {

// Depth the camera keeps while FollowCamera moves it in x and y.
constexpr float CAMERA_Z = -10.0f;

// Looks on the root object alone, not its children, and passes over a rider already marked
// destroyed. The result is null when there is none, which PlaceRider reports as an error.
PlayerManager* FindRider(Object& root) {
    for (auto& c : root.components())
        if (auto* rider = dynamic_cast<PlayerManager*>(c.get()); rider && !c->isDestroyed()) return rider;
    return nullptr;
}

}  // namespace

std::unique_ptr<ReelRide> ReelRide::Build(const ReelRideParts& parts, uint64_t seed, std::string& error) {
    // The background is not required: without its template the ride simply shows the sky.
    if (!parts.mapTemplate || !parts.segmentTemplate || !parts.bikeTemplate) {
        error = "a document of the ride is missing";
        return nullptr;
    }
    std::unique_ptr<ReelRide> ride(new ReelRide());
    ride->map_ = parts.map;
    ride->bike_ = parts.bikeTemplate;
    {
        // A new engine makes itself current; the game's is current again once it is made.
        std::optional<CurrentEngineScope> game;
        if (Engine* current = Engine::Current()) game.emplace(*current);
        ride->world_ = std::make_unique<Engine>(seed);
    }
    // Listed before anything is created in the world; the destructor takes it off the list, also
    // when Build gives up halfway, since the half-made ride is then destroyed.
    SideWorlds::Add(*ride->world_);
    CurrentEngineScope inWorld(*ride->world_);
    SideHubScope hub(ride->hub_);

    Engine& world = *ride->world_;
    // A reel is never heard: a silent device, with the game's clips so that the bike's sources find theirs.
    AudioSystemOptions silence;
    silence.silent = true;
    silence.synthesizeClips = false;
    auto* audio = world.AddSystem(std::make_unique<AudioSystem>(silence));
    if (parts.clips)
        for (const std::string& name : parts.clips->Names())
            audio->library().Add(name, parts.clips->Find(name));
    auto* resources = world.AddSystem(std::make_unique<Resources>(parts.dataRoot));
    // The parsed templates go in under the paths they were loaded from, so those paths must match
    // the ones the ride's objects ask for.
    resources->Share(parts.mapPath, parts.mapTemplate);
    resources->Share(parts.segmentPath, parts.segmentTemplate);
    resources->Share(parts.bikePath, parts.bikeTemplate);
    if (parts.backgroundTemplate) resources->Share(parts.backgroundPath, parts.backgroundTemplate);

    Scene& home = world.CreateScene(PhysicSetting::GAME_SCENE, true);
    home.CreateObject("PhysicSetting")->AddComponent<PhysicSetting>();
    home.CreateObject("SmartPool")->AddComponent<SmartPool>();
    Object* eye = home.CreateObject("Reel Camera");
    ride->camera_ = eye->AddComponent<Camera>();
    ride->camera_->orthographicSize = CAMERA_SIZE;
    ride->camera_->backgroundGradient = true;
    // The game's own sky (its camera in the Home scene).
    ride->camera_->backgroundColor = {0x7e / 255.0f, 0xc8 / 255.0f, 0xf2 / 255.0f, 1.0f};
    ride->camera_->backgroundColor2 = {0xe9 / 255.0f, 0xf6 / 255.0f, 1.0f, 1.0f};

    Object* root = parts.mapTemplate->Instantiate(home);
    MapManager* mapManager = root ? root->GetComponent<MapManager>() : nullptr;
    if (!mapManager) {
        error = "'" + parts.mapPath + "' has no MapManager on its root";
        return nullptr;
    }
    mapManager->setStartMap(parts.map);
    // The map number has to be set before the first segment is asked for. The start position is
    // read after both, and PlaceRider needs it.
    if (!mapManager->Segment(0)) {
        error = "'" + parts.segmentPath + "' made no first stretch";
        return nullptr;
    }
    ride->start_ = mapManager->StartPosition();
    if (!ride->PlaceRider(error)) return nullptr;
    // The ride's own scenery manager, the one the game uses, following the reel's camera; loaded once the
    // camera is at the start so that every layer starts around it.
    if (parts.backgroundTemplate) {
        auto* background = home.CreateObject("BackGroundManager")->AddComponent<BackGroundManager>();
        background->LoadBackGround(mapManager->backGroundId);
        // Kept only if a background really loaded, so background() gives nullptr otherwise.
        if (background->currentBg()) ride->background_ = background->refAs<BackGroundManager>();
    }
    return ride;
}

ReelRide::~ReelRide() {
    if (!world_) return;
    {
        // The ride's components dispose of their subscriptions and managers in their own world.
        CurrentEngineScope inWorld(*world_);
        SideHubScope hub(hub_);
        // The address is noted because reset() empties world_. The world stays listed in
        // SideWorlds until its components have been torn down.
        const Engine* gone = world_.get();
        world_.reset();
        SideWorlds::Remove(*gone);
    }
}

// Serves the first placing, when rider_ is still empty, and each restart, when the old rider is
// destroyed before a new bike is made from the same template.
bool ReelRide::PlaceRider(std::string& error) {
    Scene* home = world_->FindScene(PhysicSetting::GAME_SCENE);
    if (PlayerManager* old = rider_.Get()) old->Destroy();
    Object* root = home ? bike_->Instantiate(*home) : nullptr;
    PlayerManager* rider = root ? FindRider(*root) : nullptr;
    if (!rider) {
        // A bike without a rider is removed at once rather than left standing in the scene.
        if (root) root->scene().DestroyImmediate(*root);
        error = "the bike has no rider";
        return false;
    }
    root->SetPosition(start_);
    rider_ = rider->refAs<PlayerManager>();
    // The new bike starts with no control pressed. If the old flags stayed, Drive would take the
    // gas for already held and never press it on this bike.
    std::fill(std::begin(held_), std::end(held_), false);
    crashedAt_ = -1.0;
    FollowCamera(0.0f, true);
    return true;
}

void ReelRide::Advance(float seconds) {
    CurrentEngineScope inWorld(*world_);
    SideHubScope hub(hub_);
    if (PlayerManager* rider = rider_.Get()) {
        if (rider->crashed()) {
            // A negative crashedAt_ means no crash is being timed, so a crash is counted once
            // however many frames it lasts. One at 10.0 s brings the rider back in the first frame
            // at or after 11.5 s; until then the autopilot gives no orders.
            if (crashedAt_ < 0.0) {
                crashedAt_ = rideSeconds();
                ++crashes_;
            } else if (rideSeconds() - crashedAt_ >= RESTART_SECONDS) {
                std::string error;
                PlaceRider(error);
            }
        } else {
            Drive(*rider);
        }
    }
    world_->Frame(seconds);
    FollowCamera(seconds, false);
    // The scenery follows the camera where it is drawn from, not where it was in the frame's late step.
    if (BackGroundManager* background = background_.Get()) background->FollowCamera();
}

BackGroundManager* ReelRide::background() const {
    return background_.Get();
}

void ReelRide::Drive(PlayerManager& rider) {
    MotoController* moto = rider.motoControl.Get();
    if (!moto) return;
    // The step passed to the autopilot is the nominal frame length, for example 1/60 s at a target
    // rate of 60, not the `seconds` given to Advance.
    const AutopilotControls want =
        autopilot_.Decide(rider, 1.0f / static_cast<float>(world_->time().targetFrameRate));
    enum { Gas, Brake, Back, Forward };
    auto hold = [&](int control, bool on) {
        // The bike is told about changes only; a control wanted in the same state as before sends
        // nothing.
        if (held_[control] == on) return;
        held_[control] = on;
        switch (control) {
            case Gas:
                on ? moto->AddSpeed() : moto->StopSpeed();
                break;
            case Brake:
                on ? moto->DragForce() : moto->StopDragForce();
                break;
            default:
                // The latest lean wins; letting one go falls back to the other while it is held.
                if (on)
                    control == Back ? moto->RotateLeft() : moto->RotateRight();
                else if (held_[Back])
                    moto->RotateLeft();
                else if (held_[Forward])
                    moto->RotateRight();
                else
                    moto->NotRotate();
        }
    };
    // Releases first, so that a lean changing side never falls back to the old one in between.
    hold(Back, want.lean > 0 && held_[Back]);
    // Joined with held_, a request can only release a lean here; new presses wait for the last two
    // calls.
    hold(Forward, want.lean < 0 && held_[Forward]);
    hold(Gas, want.gas);
    hold(Brake, want.brake);
    hold(Back, want.lean > 0);
    hold(Forward, want.lean < 0);
}

void ReelRide::FollowCamera(float seconds, bool jump) {
    PlayerManager* rider = rider_.Get();
    Object* target = rider ? rider->CameraTarget() : nullptr;
    if (!target && rider) target = &rider->object();
    if (!target || !camera_) return;
    const Vec3 at = target->position();
    const Vec2 wanted{at.x + LOOK_AHEAD, at.y};
    Object& eye = camera_->object();
    const Vec3 now = eye.position();
    // The exponential makes the catch-up independent of the frame rate: 0.25 s closes 1 - e^-1,
    // about 63% of the gap, whether it passes in one frame or in many with the target at rest. A
    // jump closes all of it.
    const float share = jump ? 1.0f : 1.0f - std::exp(-CAMERA_CATCH_UP * seconds);
    eye.SetPosition({now.x + (wanted.x - now.x) * share, now.y + (wanted.y - now.y) * share, CAMERA_Z});
}

void ReelRide::FitView(float aspect) {
    if (!camera_ || aspect <= 0.0f) return;
    // A 16:9 picture gives 0.75, raised to 1, so the size stays 5. A square one gives 1.33 and a
    // size of about 6.7; at 9:16 the 2.37 is cut to 1.8, which makes 9.
    camera_->orthographicSize = CAMERA_SIZE * std::clamp(WIDEST_ASPECT_KEPT / aspect, 1.0f, MAX_ZOOM_OUT);
}

double ReelRide::rideSeconds() const {
    return world_->time().time;
}

float ReelRide::distance() const {
    PlayerManager* rider = rider_.Get();
    Rigidbody* frame = rider ? rider->moto.Get() : nullptr;
    // Measured along x only, so it is negative behind the start, and 0 while there is no rider or
    // no physics body.
    return frame && frame->hasBody() ? frame->position().x - start_.x : 0.0f;
}

}  // namespace qv
