#include "engine/settings.h"

#include <cstdlib>
#include <filesystem>

#include "engine/user_dirs.h"

namespace qv {

std::string Setting(std::string_view name, std::string fallback) {
    const std::string variable = "QV_" + std::string(name);
    const char* value = std::getenv(variable.c_str());
    return value && *value ? std::string(value) : fallback;
}

std::string UserDirectory(std::string_view kind) {
    // The same rules as the log and the profile: relative XDG values are ignored, and without any home
    // folder there is no user directory (never a shared one).
    const std::string base = kind == "CONFIG" ? UserConfigHome()
                             : kind == "DATA" ? UserDataHome()
                                              : UserStateHome();
    return base.empty() ? std::string() : (std::filesystem::path(base) / "quorvane").string();
}

}  // namespace qv
