#include "engine/data/resource_path.h"

#include <filesystem>

namespace qv {

std::string ResourcePath::Normalize(const std::string& path) {
    const std::string ext = EXTENSION;
    if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
        return path.substr(0, path.size() - ext.size());
    return path;
}

std::optional<std::string> ResourcePath::Check(const std::string& path) {
    if (path.empty()) return "the resource path is empty";
    if (path.find('\0') != std::string::npos) return "resource path '" + path + "' contains a NUL character";
    if (path.front() == '/' || path.front() == '~')
        return "resource path '" + path + "' is absolute; paths are relative to the data folder";
    if (path.find('\\') != std::string::npos)
        return "resource path '" + path + "' contains '\\'; separate folders with '/'";
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (part == "..") return "resource path '" + path + "' leaves the data folder ('..' is not allowed)";
        if (part.empty() || part == ".") return "resource path '" + path + "' has an empty or '.' part";
        start = slash + 1;
    }
    return std::nullopt;
}

std::string ResourcePath::FileOf(const std::string& root, const std::string& path) {
    return (std::filesystem::path(root) / (path + EXTENSION)).string();
}

}  // namespace qv
