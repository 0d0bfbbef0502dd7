/*
 * Forwards fixed event names, with an empty second argument, to the AttributionService of the
 * current engine. The three named senders go through SendEvent, which looks up engine and service
 * afresh on each call.
 */
#include "game/services/attribution_tracking.h"

#include "engine/engine.h"
#include "engine/services/analytics_service.h"

namespace qv {

void AttributionTracking::SendEventShowReward() {
    SendEvent("af_rewarded_ad_eligible");
}
void AttributionTracking::SendEventLoadedReward() {
    SendEvent("af_rewarded_api_called");
}
void AttributionTracking::SendEventDisplayReward() {
    SendEvent("af_rewarded_ad_displayed");
}

void AttributionTracking::SendEvent(const std::string& name) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    if (auto* service = engine->GetSystem<AttributionService>()) service->SendEvent(name, {});
}

}  // namespace qv
