/*
 * Plays a recording on a map built for it alone. Watch copies the ride, has BuildMap load and
 * freeze the map, hides the opener and the ride's screen, then poses the start; from there Frame
 * advances clock_ and poses again until Close tears it down. watching_ gates both Frame and Close.
 * pieces_ runs parallel to ride_.pieces and to the piece lists of a sample, and the replay rider
 * is a child of the map, so it goes when the map goes.
 */
#include "game/replay/replay_director.h"

#include <algorithm>

#include "engine/data/resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera_follow.h"
#include "engine/render/world_renderer.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/rect.h"
#include "game/bike/player_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/ui_manager.h"
#include "game/maps/back_ground_manager.h"
#include "game/maps/map_manager.h"
#include "game/replay/ghost_rider.h"
#include "game/replay/ride_poses.h"
#include "game/screens/gameplay_panel.h"
#include "game/screens/screen_util.h"

namespace qv {

namespace {

// How far away the bike that lends its look is built, out of every map's way, before it goes.
constexpr float DONOR_DEPTH = -5000.0f;
// Segments beyond this are not looked for.
constexpr int MAX_SEGMENTS = 32;

}  // namespace

ReplayDirector* ReplayDirector::In(Scene& scene) {
    return scene.FindComponent<ReplayDirector>(true);
}

void ReplayDirector::OnCreated() {
    if (Button* b = backButton.Get()) b->onClick.AddListener([this] { Close(); });
}

bool ReplayDirector::Watch(const RideRecording& ride, Object* from) {
    if (watching_) Close();
    // A copy, since the caller's recording may be short-lived: BestRunButton passes a local of its
    // click handler.
    ride_ = ride;
    clock_ = 0.0f;
    // Done before anything is hidden, so a map that cannot be built leaves the opener's screen
    // showing.
    if (!BuildMap()) return false;
    hidden_.clear();
    if (from) {
        std::vector<Canvas*> canvases;
        from->GetComponentsInChildren(canvases);
        for (Canvas* c : canvases) {
            c->SetEnabled(false);
            hidden_.push_back(c->refAs<Canvas>());
        }
    }
    // No ride goes on under a replay: the ride's own screen goes (and with it any count that holds time).
    if (UIManager* ui = UIManager::Instance())
        if (GameplayPanel* hud = ui->gameplayPanel.Get()) hud->object().SetActive(false);
    if (Text* t = textTitle.Get())
        t->text = "REPLAY  MAP " + std::to_string(ride_.map) +
                  (ride_.finished() ? "  " + screen::FormatF2(ride_.finishTime) + " s" : "");
    engine().time().timeScale = 1.0f;
    watching_ = true;
    object().SetActive(true);
    // Posed at time 0 before the camera is aimed: part 0 must already stand at the start of the
    // run when its position is read below.
    Pose();
    if (GameplayManager* gameplay = GameplayManager::Instance();
        gameplay && rider_ && rider_->partCount() > 0)
        if (CameraFollow* follow = gameplay->cam.Get()) {
            Object* target = rider_->part(0);
            follow->SetEnabled(true);
            follow->MoveCameraInstantlyToPosition(Vec2{target->position().x, target->position().y});
            follow->RemoveAllTargets(0.0f);
            follow->AddTarget(target, 1.0f, 1.0f, 0.0f, Vec2{});
        }
    return true;
}

bool ReplayDirector::BuildMap() {
    Resources& resources = Resources::Of(engine());
    const std::string path = "Map/Map " + std::to_string(ride_.map);
    auto mapTemplate = resources.Load(path);
    GameplayManager* gameplay = GameplayManager::Instance();
    Object* parent = gameplay ? gameplay->parent.Get() : nullptr;
    Object* root = !mapTemplate ? nullptr
                   : parent     ? mapTemplate->Instantiate(parent->scene(), parent)
                                : mapTemplate->Instantiate(scene());
    MapManager* map = root ? root->GetComponent<MapManager>() : nullptr;
    if (!map) {
        Log::Error("ReplayDirector: map " + std::to_string(ride_.map) + " cannot be built ('" + path +
                   "'); nothing to watch");
        // An object built without a MapManager is removed here, since map_ does not hold it yet
        // and Close could not reach it.
        if (root) root->scene().DestroyImmediate(*root);
        return false;
    }
    map_ = root->ref();
    map->setStartMap(ride_.map);
    // The whole map at once: there is no rider to bring the segments in as it goes.
    for (int k = 1; k < MAX_SEGMENTS; ++k) {
        map->LoadCheckPointIndex(k);
        // Stops at the first index that loading does not fill: with segments 0 to 5, k = 6 ends
        // the loop.
        if (!map->HasSegment(k)) break;
    }
    for (int k : ride_poses::Segments(*map))
        if (Object* segment = map->Segment(k)) HoldStill(*segment);
    pieces_.clear();
    for (const RecordedPiece& piece : ride_.pieces) {
        const std::vector<Rigidbody*> bodies = ride_poses::SegmentBodies(*map, piece.segment);
        Rigidbody* body = piece.index < static_cast<int>(bodies.size()) ? bodies[piece.index] : nullptr;
        // A piece this map lacks still takes an empty slot; leaving it out would shift the later
        // pieces onto the wrong bodies.
        pieces_.push_back(body ? body->refAs<Rigidbody>() : Ref<Rigidbody>());
    }
    if (BackGroundManager* background = BackGroundManager::Instance())
        background->LoadBackGround(map->backGroundId);

    // The rider's look comes from the recorded skin's bike, built for a moment out of the way.
    auto bike = resources.Load("Moto/moto " + std::to_string(ride_.skin));
    // A skin whose bike does not load is shown as moto 0; if that fails too, the rider has no
    // parts but the map still plays.
    if (!bike) bike = resources.Load("Moto/moto 0");
    Object* donor =
        bike ? bike->Instantiate(root->scene(), Vec3{0.0f, DONOR_DEPTH, 0.0f}, Vec3{}, root) : nullptr;
    Object* holder = root->scene().CreateObject("Replay Rider", root);
    auto* rider = holder->AddComponent<GhostRider>();
    if (PlayerManager* look = donor ? donor->GetComponent<PlayerManager>() : nullptr) {
        // White and 0 keep the bike's own colours and order. The donor must stay until Build has
        // copied its shapes.
        rider->Build(ride_poses::RiderParts(*look), Color::White(), 0);
        look->Destroy();
    } else if (donor) {
        donor->scene().Destroy(*donor);
    }
    rider_ = rider->refAs<GhostRider>();
    return true;
}

void ReplayDirector::HoldStill(Object& segment) {
    // Only the looks stay on: what moves is moved from the recording, and nothing reacts to anything.
    std::vector<Component*> parts;
    // Inactive objects are included, as Pose may switch a piece on later and it must be just as
    // still then.
    segment.GetComponentsInChildren(parts, true);
    for (Component* c : parts) {
        if (auto* body = dynamic_cast<Rigidbody*>(c)) {
            body->SetSimulated(false);
        } else if (!dynamic_cast<WorldRenderer*>(c) && !dynamic_cast<Collider*>(c) &&
                   !dynamic_cast<Rect*>(c)) {
            c->SetEnabled(false);
        }
    }
}

void ReplayDirector::Pose() {
    const RideSample sample = ride_.At(clock_);
    if (GhostRider* rider = rider_.Get()) rider->Show(sample);
    for (size_t i = 0; i < pieces_.size(); ++i) {
        Rigidbody* body = pieces_[i].Get();
        if (!body) continue;
        // The size is checked because the recorder's list of pieces can grow during a ride; a
        // sample without this entry counts as not shown.
        const bool shown = i < sample.shown.size() && sample.shown[i];
        Object& o = body->object();
        if (o.activeSelf() != shown) o.SetActive(shown);
        if (shown) ride_poses::SetPose(o, sample.pieces[i]);
    }
}

void ReplayDirector::Frame() {
    if (!watching_) return;
    // Unscaled time keeps the pace whatever timeScale is. The clock stops at the very value done()
    // compares with: a 60 s ride halts at 61.5.
    clock_ = std::min(clock_ + time().unscaledDeltaTime, ride_.duration() + END_HOLD_SECONDS);
    Pose();
}

void ReplayDirector::Close() {
    if (!watching_) return;
    watching_ = false;
    if (Object* map = map_.Get()) map->scene().Destroy(*map);
    map_.Reset();
    rider_.Reset();
    pieces_.clear();
    for (auto& c : hidden_)
        if (Canvas* canvas = c.Get()) canvas->SetEnabled(true);
    hidden_.clear();
    object().SetActive(false);
}

}  // namespace qv
