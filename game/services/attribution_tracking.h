// Advertising events for the install-attribution service. Sent whatever the analytics state; silently
// skipped when no engine runs or the build has no attribution service.
#pragma once

#include <string>

namespace qv {

class AttributionTracking {
  public:
    AttributionTracking() = delete;

    static void SendEventShowReward();     // "af_rewarded_ad_eligible": a rewarded video was asked for
    static void SendEventLoadedReward();   // "af_rewarded_api_called": a rewarded video has loaded
    static void SendEventDisplayReward();  // "af_rewarded_ad_displayed": a rewarded video is on screen

    static void SendEvent(const std::string& name);
};

}  // namespace qv
