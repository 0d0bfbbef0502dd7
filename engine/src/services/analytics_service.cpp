#include "engine/services/analytics_service.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace qv {

void LogAnalyticsService::LogEvent(const std::string& name,
                                   const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    Log::Info("analytics: " + name + " " + params.dump());
}

void LogAttributionService::SendEvent(const std::string& name,
                                      const std::map<std::string, std::string>& values) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values) j[k] = v;
    Log::Info("attribution: " + name + " " + j.dump());
}

}  // namespace qv
