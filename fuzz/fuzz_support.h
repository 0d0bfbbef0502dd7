// What the fuzz targets share: the game's data folder, a private scratch folder for inputs that loaders
// read as files, and a quiet log.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/component_registry.h"
#include "engine/log.h"
#include "game/game_components.h"

namespace qv::fuzz {

inline void Quiet() {
    static const bool once = [] {
        Log::SetStderr(false);
        Log::SetMinimumLevel(LogLevel::Error);
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
        return true;
    }();
    (void)once;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes the input to a file of this process's own scratch folder and returns its name.
inline std::string AsFile(const std::string& text, const char* name) {
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("qv-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    const std::string file = (folder / name).string();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
}

// A data folder that is the game's own plus a folder "Fuzz" for the input: documents read by resource path
// find every real template beside them.
inline std::string ScratchDataRoot() {
    static const std::string root = [] {
        auto r = std::filesystem::temp_directory_path() / ("qv-fuzz-data-" + std::to_string(getpid()));
        std::filesystem::create_directories(r / "Fuzz");
        for (auto& entry : std::filesystem::directory_iterator(QV_DEFAULT_DATA_DIR)) {
            std::error_code ec;
            std::filesystem::create_directory_symlink(entry.path(), r / entry.path().filename(), ec);
        }
        return r.string();
    }();
    return root;
}

}  // namespace qv::fuzz
