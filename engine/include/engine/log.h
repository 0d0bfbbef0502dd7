// The engine's log: levels, stderr and a log file. Game code logs the texts its design fixes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Also write every line to this file (appending). Empty path closes it. Returns false if it cannot open.
    static bool OpenFile(const std::string& path);
    // Lines below this level are dropped. Default: Info.
    static void SetMinimumLevel(LogLevel level);
    // Whether lines reach stderr (default true); tests turn it off to keep their output readable.
    static void SetStderr(bool enabled);
    // Extra observers of every line, for tests and the in-game console. Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // The default log path: $XDG_STATE_HOME/quorvane/quorvane.log, or ~/.local/state/quorvane/quorvane.log;
    // empty (no log file) when the user has no home folder.
    static std::string DefaultFilePath();
};

}  // namespace qv
