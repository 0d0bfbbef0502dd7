// Reading template files: text to a checked structure. Touches no engine state (no registry, no scene), so
// it runs on the loading thread; linking component types and nested templates happens on the main thread.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/data/template.h"

namespace qv {

struct ParsedDocument {
    std::string path;  // resource path
    std::string file;  // file on disk
    DocumentKind kind = DocumentKind::Template;
    std::vector<TemplateNode> roots;
    std::optional<DataError> error;
    bool missing = false;  // no file for the path (or the path was refused)
};

class TemplateLoader {
  public:
    static ParsedDocument ParseFile(const std::string& root, const std::string& path);
    static ParsedDocument ParseText(const std::string& path, const std::string& file,
                                    const std::string& text);
    // Parses `path` and, recursively, every template it instances that is neither in `skip` nor in `docs`.
    static void ParseWithDependencies(const std::string& root, const std::string& path,
                                      const std::set<std::string>& skip,
                                      std::map<std::string, ParsedDocument>& docs);
    // The instanced template paths of a tree, with the place of each "template" key.
    static void CollectInstances(const std::vector<TemplateNode>& nodes,
                                 std::vector<std::pair<std::string, std::string>>& out);
};

}  // namespace qv
