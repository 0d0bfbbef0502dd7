#include "engine/settings.h"

#include <cstdlib>
#include <filesystem>

namespace qv {

std::string Setting(std::string_view name, std::string fallback) {
    const std::string variable = "QV_" + std::string(name);
    const char* value = std::getenv(variable.c_str());
    return value && *value ? std::string(value) : fallback;
}

std::string UserDirectory(std::string_view kind) {
    const std::string variable = "XDG_" + std::string(kind) + "_HOME";
    std::filesystem::path base;
    if (const char* xdg = std::getenv(variable.c_str()); xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::filesystem::path h = home && *home ? home : std::filesystem::temp_directory_path();
        if (kind == "CONFIG")
            base = h / ".config";
        else if (kind == "DATA")
            base = h / ".local" / "share";
        else
            base = h / ".local" / "state";
    }
    return (base / "quorvane").string();
}

}  // namespace qv
