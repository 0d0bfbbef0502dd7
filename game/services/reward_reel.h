// The desktop's rewarded video: the reward reel. Loading builds a reel: the coming map's documents and the
// player's bike are read and parsed off the main thread, then put together into a preview ride (ReelRide)
// the driving autopilot rides; showing plays it full screen on the reel screen (RewardReelScreen) for its
// whole length. Only a reel watched to its end earns the reward; one closed early
// is hidden without it. Every notification reaches the listener on the main thread, in BeginFrame.
//
// Settings: $QV_VIDEO_PROVIDER ("reel", the default, or "none"), $QV_REEL_SECONDS (the reel's length) and,
// for testing the game's answers to a failing service, $QV_VIDEO_SIMULATE ("load-fails", "show-fails",
// "never-ready").
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflection.h"
#include "engine/services/rewarded_video_service.h"

namespace qv {

class Engine;
class ReelRide;
class Template;
class TemplateRequest;

enum class ReelFault { None, LoadFails, ShowFails, NeverReady };

struct RewardReelOptions {
    static constexpr float DEFAULT_SECONDS = 12.0f;
    float seconds = DEFAULT_SECONDS;  // real seconds (game seconds headless) a reel runs
    ReelFault fault = ReelFault::None;
    // From the settings; an unknown fault name is logged and ignored.
    static RewardReelOptions FromSettings();
};

// What a built reel shows: a map the player has not reached yet, with its name and a line about it.
struct ReelContent {
    int map = 0;
    std::string title;
    std::string line;
};

class RewardReel : public RewardedVideoService {
  public:
    static constexpr const char* ERROR_MAP_LOAD = "REEL_MAP_LOAD_FAILED";
    static constexpr const char* ERROR_NOT_READY = "REEL_NOT_READY";
    static constexpr const char* ERROR_NO_SCREEN = "REEL_SCREEN_MISSING";
    static constexpr const char* ERROR_SIMULATED_LOAD = "SIMULATED_LOAD_FAILURE";
    static constexpr const char* ERROR_SIMULATED_SHOW = "SIMULATED_DISPLAY_FAILURE";

    RewardReel(Engine& engine, RewardReelOptions options);
    ~RewardReel() override;

    void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) override;
    void SetListener(RewardedVideoListener* listener) override { listener_ = listener; }
    void Load(const std::string& adUnitId) override;
    bool IsReady(const std::string& adUnitId) const override;
    void Show(const std::string& adUnitId) override;
    void BeginFrame(Engine& engine) override;

    bool loading() const { return loading_; }
    bool showing() const { return showing_; }
    const ReelContent& content() const { return content_; }
    // The preview ride of the reel that is ready or playing; nullptr otherwise.
    ReelRide* ride() const { return ride_.get(); }

  private:
    // The map a new reel previews: the next ones the player has not reached, in turn.
    int PickMap() const;
    void OnPartParsed(TemplateRequest& request);
    // The background number a map's document names (0: none).
    static int BackgroundOf(const Template& map);
    void Failed(const std::string& why, const std::optional<DataError>& error);
    void Notify(std::function<void(RewardedVideoListener&)> call);
    void OnReelEnded(bool watchedToTheEnd);

    Engine& engine_;
    RewardReelOptions options_;
    RewardedVideoListener* listener_ = nullptr;
    std::vector<std::function<void(RewardedVideoListener&)>> pending_;
    std::shared_ptr<TemplateRequest> mapRequest_;
    std::shared_ptr<TemplateRequest> segmentRequest_;
    std::shared_ptr<TemplateRequest> bikeRequest_;
    std::shared_ptr<TemplateRequest> backgroundRequest_;  // asked for once the map names its scenery
    bool backgroundAsked_ = false;
    std::unique_ptr<ReelRide> ride_;
    ReelContent content_;
    int reelsBuilt_ = 0;
    bool loading_ = false;
    bool ready_ = false;
    bool showing_ = false;
};

// Puts the video provider the settings choose into the engine, unless one is there already: the reel, or
// NoRewardedVideo for "none".
void InstallRewardedVideo(Engine& engine);

}  // namespace qv
