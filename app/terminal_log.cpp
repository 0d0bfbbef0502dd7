/*
 * Turns off the log's own stderr output and adds a sink that prints only lines at Warning or
 * above.
 */
#include "terminal_log.h"

#include <cstdio>

#include "engine/log.h"

namespace qv {

void ShowTerminalWarnings() {
    Log::OpenFile(Log::DefaultFilePath());
    Log::SetStderr(false);
    Log::AddSink([](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warning)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
}

}  // namespace qv
