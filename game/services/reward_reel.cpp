/*
 * Plays the part of a rewarded-video provider by showing rides on maps in place of adverts. Load
 * picks a map and requests its documents; OnPartParsed gathers them as they arrive, builds the
 * ReelRide and marks the reel ready; Show hands the ride to the RewardReelScreen, whose callback
 * ends in OnReelEnded. The flags loading_, ready_ and showing_ keep one reel in progress at a
 * time. Results of loading and refusals to show are queued by Notify and delivered in BeginFrame,
 * while the events of a running reel go straight to the listener.
 */
#include "game/services/reward_reel.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/data/resources.h"
#include "engine/data/template.h"
#include "engine/data/template_request.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "game/core/gameplay_manager.h"
#include "game/maps/map_manager.h"
#include "game/screens/reward_reel_screen.h"
#include "game/services/reel_ride.h"
#include "game/skins/shop_manager.h"

namespace qv {
namespace {

// Reels rotate over the next few maps ahead of the player.
constexpr int MAPS_AHEAD = 3;

// Counts the node itself and everything below it: a node with two children, one of which has a
// child, gives 4.
size_t CountObjects(const TemplateNode& node) {
    size_t n = 1;
    for (const TemplateNode& child : node.children) n += CountObjects(child);
    return n;
}

}  // namespace

RewardReelOptions RewardReelOptions::FromSettings() {
    RewardReelOptions o;
    const std::string seconds = Setting("REEL_SECONDS");
    if (!seconds.empty()) {
        // strtof reads the leading number, so "20s" counts as 20, while "abc" gives 0 and is
        // refused. A refused value leaves the default length in place.
        const float s = std::strtof(seconds.c_str(), nullptr);
        if (s >= 1.0f && s <= 120.0f)
            o.seconds = s;
        else
            Log::Warning("reward reel: QV_REEL_SECONDS wants 1 to 120 seconds, not '" + seconds + "'");
    }
    const std::string fault = Setting("VIDEO_SIMULATE");
    if (fault == "load-fails")
        o.fault = ReelFault::LoadFails;
    else if (fault == "show-fails")
        o.fault = ReelFault::ShowFails;
    else if (fault == "never-ready")
        o.fault = ReelFault::NeverReady;
    else if (!fault.empty())
        Log::Warning("reward reel: unknown QV_VIDEO_SIMULATE '" + fault +
                     "' (load-fails, show-fails or never-ready); ignored");
    return o;
}

RewardReel::RewardReel(Engine& engine, RewardReelOptions options) : engine_(engine), options_(options) {}

RewardReel::~RewardReel() = default;

void RewardReel::Initialize(const std::string&, std::function<void()> onInitialized) {
    Log::Info("reward reel: rewarded videos are reels of the maps ahead, " +
              std::to_string(static_cast<int>(options_.seconds)) + " s each");
    // Nothing has to be set up, so the callback runs before Initialize returns.
    if (onInitialized) onInitialized();
}

// With the player on map 5 and at least 8 maps, successive reels show 6, 7, 8 and then 6 again.
// Near the end the choice is held at MAX_MAP, and a player already there gets reels from the whole
// range, starting at map 1. Without a GameplayManager the player counts as being on map 1.
int RewardReel::PickMap() const {
    int highest = 1;
    if (Scene* home = engine_.FindScene("Home"))
        if (GameplayManager* gameplay = home->FindComponent<GameplayManager>(true)) highest = gameplay->Map();
    const int turn = reelsBuilt_ % MAPS_AHEAD;
    if (highest + 1 > GameplayManager::MAX_MAP) return 1 + (reelsBuilt_ % GameplayManager::MAX_MAP);
    return std::min(GameplayManager::MAX_MAP, highest + 1 + turn);
}

void RewardReel::Load(const std::string&) {
    if (loading_ || ready_ || showing_) return;
    loading_ = true;
    // loading_ stays set, so the listener hears nothing and later calls to Load return at once.
    if (options_.fault == ReelFault::NeverReady) return;
    if (options_.fault == ReelFault::LoadFails) {
        loading_ = false;
        Notify([](RewardedVideoListener& l) { l.OnRewardedAdLoadFailed(ERROR_SIMULATED_LOAD); });
        return;
    }
    content_ = {};
    content_.map = PickMap();
    const std::string map = std::to_string(content_.map);
    auto& resources = Resources::Of(engine_);
    // The player's own bike, as the game would give them (the default one where a skin has none).
    std::string bike = "Moto/moto 0";
    if (Scene* home = engine_.FindScene("Home"))
        if (ShopManager* shop = home->FindComponent<ShopManager>(true)) {
            const std::string own = "Moto/moto " + std::to_string(shop->GetSkinIdCurrent());
            if (resources.Exists(own)) bike = own;
        }
    // Every document is read and parsed on the loading thread; the ride is put together once all are in.
    auto parsed = [this](TemplateRequest& r) { OnPartParsed(r); };
    segmentRequest_ = resources.LoadAsync("CheckPoint/Map " + map + "/Checkpoint0", parsed);
    bikeRequest_ = resources.LoadAsync(bike, parsed);
    mapRequest_ = resources.LoadAsync("Map/Map " + map, parsed);
}

void RewardReel::Failed(const std::string& why, const std::optional<DataError>& error) {
    Log::Warning("reward reel: map " + std::to_string(content_.map) + " cannot make a reel: " + why +
                 (error ? " (" + error->ToString() + ")" : std::string()));
    Notify([](RewardedVideoListener& l) { l.OnRewardedAdLoadFailed(ERROR_MAP_LOAD); });
}

// Reads the scenery number from the parsed map without instantiating it. A missing or non-integer
// field gives the default of the MapManager class; no root, or no MapManager on the first root,
// gives 0, which means no scenery.
int RewardReel::BackgroundOf(const Template& map) {
    if (map.roots().empty()) return 0;
    for (const TemplateComponent& c : map.roots().front().components)
        if (c.typeName == "MapManager") {
            const auto id = c.fields.find("backGroundId");
            return id != c.fields.end() && id->is_number_integer() ? id->get<int>()
                                                                   : MapManager{}.backGroundId;
        }
    return 0;
}

// Runs once for each document that finishes, in whatever order they come, and returns early until
// the last is in. The arrival of the map may add a fourth request, for the scenery, and the build
// then waits for that as well.
void RewardReel::OnPartParsed(TemplateRequest& request) {
    if (&request == mapRequest_.get() && !backgroundAsked_) {
        // The scenery is named by the map: it is read once the map is in, like the other parts.
        backgroundAsked_ = true;
        const int background = request.result() ? BackgroundOf(*request.result()) : 0;
        const std::string path = "BG/Background " + std::to_string(background);
        auto& resources = Resources::Of(engine_);
        if (background > 0 && resources.Exists(path))
            backgroundRequest_ = resources.LoadAsync(path, [this](TemplateRequest& r) { OnPartParsed(r); });
    }
    // A request not yet assigned counts as unfinished, as does one still being read.
    for (const auto* r : {&mapRequest_, &segmentRequest_, &bikeRequest_})
        if (!*r || !(*r)->done()) return;
    if (!backgroundAsked_ || (backgroundRequest_ && !backgroundRequest_->done())) return;
    ReelRideParts parts;
    parts.map = content_.map;
    parts.dataRoot = Resources::Of(engine_).dataRoot();
    if (AudioSystem* audio = AudioSystem::Of(engine_)) parts.clips = &audio->library();
    parts.mapPath = mapRequest_->path();
    parts.segmentPath = segmentRequest_->path();
    parts.bikePath = bikeRequest_->path();
    parts.mapTemplate = mapRequest_->result();
    parts.segmentTemplate = segmentRequest_->result();
    parts.bikeTemplate = bikeRequest_->result();
    if (backgroundRequest_) {
        parts.backgroundPath = backgroundRequest_->path();
        parts.backgroundTemplate = backgroundRequest_->result();
        // Failed scenery costs only a warning; the ride is built without it.
        if (backgroundRequest_->error())
            Log::Warning("reward reel: map " + std::to_string(content_.map) + " shows no scenery (" +
                         backgroundRequest_->error()->ToString() + ")");
    }
    // Copied out before the requests are released. When several failed, the first in the order
    // map, segment, bike is reported.
    std::optional<DataError> error;
    for (const auto* r : {&mapRequest_, &segmentRequest_, &bikeRequest_})
        if (!error && (*r)->error()) error = (*r)->error();
    mapRequest_.reset();
    segmentRequest_.reset();
    bikeRequest_.reset();
    backgroundRequest_.reset();
    // Back to the idle state before success or failure is decided, so a failed load does not block
    // the next one. The templates live on through `parts`.
    backgroundAsked_ = false;
    loading_ = false;
    if (!parts.mapTemplate || !parts.segmentTemplate || !parts.bikeTemplate ||
        parts.mapTemplate->roots().empty()) {
        Failed("a document did not load", error);
        return;
    }
    std::string why;
    // Seeded by the map, not from the game's random source: a reel never changes what the game draws next.
    ride_ = ReelRide::Build(parts, 0x5eed0000ULL + static_cast<uint64_t>(content_.map), why);
    if (!ride_) {
        Failed(why, std::nullopt);
        return;
    }
    // The check above has made sure that there is at least one root.
    const TemplateNode& root = parts.mapTemplate->roots().front();
    content_.title = root.name.value_or("Map " + std::to_string(content_.map));
    int threeStars = 0;
    for (const TemplateComponent& c : root.components)
        if (c.typeName == "MapManager" && c.fields.contains("timeGet3Star") &&
            c.fields["timeGet3Star"].is_number_integer())
            threeStars = c.fields["timeGet3Star"].get<int>();
    size_t pieces = 0;
    for (const TemplateNode& node : parts.segmentTemplate->roots()) pieces += CountObjects(node);
    // Gives, for example, "14 pieces in its first stretch, three stars under 40 s"; the second
    // half is left out when the map states no such time.
    content_.line = std::to_string(pieces) + " pieces in its first stretch";
    if (threeStars > 0) content_.line += ", three stars under " + std::to_string(threeStars) + " s";
    // Counted on success only, so a load that failed does not move PickMap on to the next map.
    ++reelsBuilt_;
    ready_ = true;
    Notify([](RewardedVideoListener& l) { l.OnRewardedAdLoaded(); });
}

bool RewardReel::IsReady(const std::string&) const {
    return ready_ && !showing_;
}

void RewardReel::Show(const std::string&) {
    if (!IsReady({})) {
        Notify([](RewardedVideoListener& l) { l.OnRewardedAdDisplayFailed(ERROR_NOT_READY); });
        return;
    }
    // The reel is spent even if showing it fails below; another Show needs a new Load first.
    ready_ = false;
    if (options_.fault == ReelFault::ShowFails) {
        Notify([](RewardedVideoListener& l) { l.OnRewardedAdDisplayFailed(ERROR_SIMULATED_SHOW); });
        return;
    }
    Scene* home = engine_.FindScene("Home");
    RewardReelScreen* screen = home ? home->FindComponent<RewardReelScreen>(true) : nullptr;
    if (!screen) {
        Notify([](RewardedVideoListener& l) { l.OnRewardedAdDisplayFailed(ERROR_NO_SCREEN); });
        return;
    }
    // Set before Play, so that it already holds should the screen call back.
    showing_ = true;
    // The screen borrows the ride while RewardReel keeps ownership. OnReelEnded destroys it, so
    // the screen must be finished with the pointer when it makes this call.
    screen->Play(content_, options_.seconds, ride_.get(), [this](bool watched) { OnReelEnded(watched); });
    if (listener_) listener_->OnRewardedAdDisplayed();
}

void RewardReel::OnReelEnded(bool watchedToTheEnd) {
    // Cleared before the listener is told, so that a Load made from inside its callbacks is not
    // turned away.
    showing_ = false;
    ride_.reset();
    if (!listener_) return;
    // The reward comes before the hidden event, and a reel left early gives the hidden event
    // alone.
    if (watchedToTheEnd) listener_->OnRewardedAdReceivedReward();
    listener_->OnRewardedAdHidden();
}

void RewardReel::Notify(std::function<void(RewardedVideoListener&)> call) {
    pending_.push_back(std::move(call));
}

void RewardReel::BeginFrame(Engine&) {
    // Handed over a frame later, as a device's service does: never inside the caller's own request.
    std::vector<std::function<void(RewardedVideoListener&)>> calls;
    // Swapping empties the queue first: a callback that calls Load or Show may queue further
    // results, which then wait for the next frame instead of growing the list being walked.
    calls.swap(pending_);
    for (auto& call : calls)
        if (listener_) call(*listener_);
}

void InstallRewardedVideo(Engine& engine) {
    // A service already added to the engine wins, so a second call changes nothing.
    if (engine.GetSystem<RewardedVideoService>()) return;
    const std::string provider = Setting("VIDEO_PROVIDER", "reel");
    if (provider == "none") {
        engine.AddSystem(std::make_unique<NoRewardedVideo>());
        return;
    }
    if (provider != "reel")
        Log::Warning("rewarded video: unknown QV_VIDEO_PROVIDER '" + provider +
                     "' (reel or none); using reel");
    engine.AddSystem(std::make_unique<RewardReel>(engine, RewardReelOptions::FromSettings()));
}

}  // namespace qv
