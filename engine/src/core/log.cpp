/*
 * Writes messages at or above a minimum level to stderr, to a log file and to registered sinks.
 * All settings live in one shared state that is created on first use and guarded by one mutex.
 * Write holds the lock while it prints and releases it before calling the sinks.
 */
#include "engine/log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/user_dirs.h"

namespace qv {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Info;
    bool toStderr = true;
    std::ofstream file;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minimum) return;
        if (s.toStderr)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
        if (s.file.is_open()) {
            s.file << '[' << LevelName(level) << "] " << message << '\n';
            // Flushed per line, so the last messages reach the file even if the program aborts
            // right after.
            s.file.flush();
        }
        // Copied so the sinks can run without the lock: the mutex is not recursive, and a sink
        // that logs or removes itself would otherwise deadlock. A sink removed by another thread
        // meanwhile may still get this message.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

bool Log::OpenFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    std::error_code ec;
    // The error is ignored: a bare file name has no folder to create, and a real failure shows
    // when the file does not open.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

void Log::SetStderr(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().toStderr = enabled;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

std::string Log::DefaultFilePath() {
    // No user folder: the log goes to stderr only.
    const std::string base = UserStateHome();
    return base.empty() ? std::string()
                        : (std::filesystem::path(base) / "quorvane" / "quorvane.log").string();
}

}  // namespace qv
