/*
 * Recognises one command-line argument per call and stores what it says in the caller's options.
 * The caller passes its own index and a mask of the options it takes; an option outside the mask
 * comes back as NotShared, just like an unknown one. When an option has a value, the index is left
 * on that value, the last argument consumed.
 */
#include "shared_options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace qv {
namespace {

constexpr int MAX_SIDE = 16384;

// Decimal digits only: no sign, spaces or anything after them.
bool ParseSide(std::string_view text, int& out) {
    // from_chars would accept a leading minus, so the first character is tested here. Overflow
    // shows in ec and leftovers in end: "12a" stops at the 'a' and is refused.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 1 && out <= MAX_SIDE;
}

}  // namespace

bool ParseSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    // The split is at the first 'x', so "1x2x3" leaves "2x3" as the height and fails. The outputs
    // are written only after both sides parse, so a refusal keeps the caller's size.
    if (!ParseSide(text.substr(0, x), w) || !ParseSide(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

SharedRead ReadSharedOption(int argc, char** argv, int& i, unsigned accepted, SharedOptions& options,
                            std::string& error) {
    const std::string_view name = argv[i];
    auto takes = [&](SharedOption option, std::string_view spelled) {
        return (accepted & option) != 0 && name == spelled;
    };
    // The value after the option; an empty one counts as none (a shell variable that was not set).
    auto value = [&](const char* what) -> const char* {
        // Moves the caller's i onto the value; with no value, i stays on the option's name.
        if (i + 1 < argc && *argv[i + 1]) return argv[++i];
        error = std::string(name) + " needs " + what;
        return nullptr;
    };

    if (takes(HEADLESS_OPTION, "--headless")) {
        options.headless = true;
    } else if (takes(SIZE_OPTION, "--size")) {
        const char* v = value("a size such as 1920x1080");
        if (!v) return SharedRead::Refused;
        if (!ParseSize(v, options.width, options.height)) {
            error = "--size wants WIDTHxHEIGHT (each 1 to " + std::to_string(MAX_SIDE) +
                    "), such as 1920x1080, not '" + v + "'";
            return SharedRead::Refused;
        }
    } else if (takes(DATA_OPTION, "--data")) {
        const char* v = value("the game's data directory");
        if (!v) return SharedRead::Refused;
        // With an error_code, a path that cannot be examined gives false instead of an exception.
        std::error_code ec;
        if (!std::filesystem::is_directory(v, ec)) {
            error = std::string("--data wants the game's data directory: '") + v + "' is no directory";
            return SharedRead::Refused;
        }
        options.data = v;
    } else if (takes(PROFILE_OPTION, "--profile")) {
        const char* v = value("a directory");
        if (!v) return SharedRead::Refused;
        options.profile = v;
    } else {
        return SharedRead::NotShared;
    }
    return SharedRead::Read;
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace qv
