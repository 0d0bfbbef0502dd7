/*
 * Stands in for a rewarded video service where there is none: requests are only logged and no
 * video is ever ready.
 */
#include "engine/services/rewarded_video_service.h"

#include "engine/log.h"

namespace qv {

void NoRewardedVideo::Initialize(const std::string&, std::function<void()> onInitialized) {
    Log::Info("rewarded video: this build has no video service; no video will be available");
    // Runs before Initialize returns, so callers waiting for initialization still continue.
    if (onInitialized) onInitialized();
}

void NoRewardedVideo::Load(const std::string& adUnitId) {
    Log::Info("rewarded video: no video to load for '" + adUnitId + "' on this build");
}

bool NoRewardedVideo::IsReady(const std::string&) const {
    return false;
}

void NoRewardedVideo::Show(const std::string& adUnitId) {
    Log::Info("rewarded video: nothing to show for '" + adUnitId + "', no video is available");
}

}  // namespace qv
