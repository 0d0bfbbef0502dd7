#include "engine/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace qv {
namespace {

bool IsAbsolute(const char* path) {
    return path && *path && std::filesystem::path(path).is_absolute();
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); IsAbsolute(home)) return home;
    // The user database knows the home folder when the environment does not (a service, a bare shell).
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        IsAbsolute(found->pw_dir))
        return found->pw_dir;
    return {};
}

std::string XdgFolder(const char* variable, const char* underHome) {
    if (const char* value = std::getenv(variable); IsAbsolute(value)) return value;
    std::string home = HomeFolder();
    return home.empty() ? std::string() : (std::filesystem::path(home) / underHome).string();
}

}  // namespace

std::string UserDataHome() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string UserConfigHome() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string UserStateHome() {
    return XdgFolder("XDG_STATE_HOME", ".local/state");
}

}  // namespace qv
