/*
 * Turns analytics and attribution events into JSON, and either writes them to the log or appends
 * them to a file as one-line records. The file-backed services stamp a record with the time, a
 * session id and a kind, so that both streams can share one EventFile and still be told apart.
 * InstallAnalytics settles the path, creates that file and one session id for the run, and adds
 * both services to the engine, or neither when analytics are off or no path can be formed.
 */
#include "engine/services/analytics_service.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace qv {

void LogAnalyticsService::LogEvent(const std::string& name,
                                   const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The visitor assigns whichever type the variant holds, so a value keeps its own JSON type
    // instead of becoming text. When a name comes twice, the last value wins.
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

#include <chrono>
#include <cstdio>
#include <random>

#include "engine/services/event_file.h"
#include "engine/settings.h"

namespace qv {
namespace {

int64_t NowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Members come out in the order they are set here, as ordered_json keeps it. An indent of -1 puts
// everything on one line and line breaks inside strings are escaped, so one event is exactly one
// line of the file.
std::string EventLine(int64_t unixMillis, const std::string& session, const std::string& kind,
                      const std::string& name, const nlohmann::ordered_json& parameters) {
    nlohmann::ordered_json j;
    j["time"] = unixMillis;
    j["session"] = session;
    j["kind"] = kind;
    j["name"] = name;
    j["parameters"] = parameters;
    // Replaces what is not UTF-8 rather than failing on a stray byte in a name.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string NewSessionId() {
    std::random_device device;
    std::string id;
    // Four 32-bit draws, each padded to eight hex digits, make an id of 32 characters; 2a becomes
    // 0000002a. The ninth byte of the buffer holds the terminator.
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id += part;
    }
    return id;
}

FileAnalyticsService::FileAnalyticsService(std::shared_ptr<EventFile> file, std::string sessionId)
    : file_(std::move(file)), session_(std::move(sessionId)) {}

void FileAnalyticsService::LogEvent(const std::string& name,
                                    const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    file_->Append(EventLine(NowMillis(), session_, "analytics", name, params));
}

std::string FileAnalyticsService::Destination() const {
    return file_->path() + " on this machine (nothing is sent anywhere)";
}

FileAttributionService::FileAttributionService(std::shared_ptr<EventFile> file, std::string sessionId)
    : file_(std::move(file)), session_(std::move(sessionId)) {}

void FileAttributionService::SendEvent(const std::string& name,
                                       const std::map<std::string, std::string>& values) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values) j[k] = v;
    file_->Append(EventLine(NowMillis(), session_, "attribution", name, j));
}

void InstallAnalytics(Engine& engine, const std::string& file) {
    if (Setting("ANALYTICS") == "off") {
        Log::Info("Analytics are off (QV_ANALYTICS=off): no events are kept or sent");
        return;
    }
    const std::string folder = UserDirectory("STATE");
    // A path given by the caller needs no user folder, so only the lack of both ends here.
    if (file.empty() && folder.empty()) {
        Log::Warning("Analytics: no user folder to keep events in (there is no home folder); none are kept");
        return;
    }
    const std::string path = file.empty() ? folder + "/analytics.jsonl" : file;
    auto events = std::make_shared<EventFile>(path);
    const std::string session = NewSessionId();
    engine.AddSystem(std::make_unique<FileAnalyticsService>(events, session));
    engine.AddSystem(std::make_unique<FileAttributionService>(events, session));
}

}  // namespace qv
