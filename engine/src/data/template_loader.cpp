#include "template_loader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/json_text.h"
#include "engine/data/resource_path.h"

namespace qv {
namespace {

const char* const OBJECT_KEYS[] = {"name",     "id",    "tag",        "layer",    "active",  "position",
                                   "rotation", "scale", "components", "children", "template"};
// What an instance of another template may set on top of it.
const char* const INSTANCE_KEYS[] = {"name",     "id",       "tag",   "layer",   "active",
                                     "position", "rotation", "scale", "template"};

std::string Found(const Json& j) {
    return std::string(j.type_name());
}

std::string KeyList(const char* const* keys, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += (i ? ", " : "") + std::string(keys[i]);
    return out;
}

template <size_t N>
bool Contains(const char* const (&keys)[N], const std::string& key) {
    for (auto* k : keys)
        if (key == k) return true;
    return false;
}

// A scale beyond this makes the points below it leave the range the physics can hold.
constexpr double SCALE_LIMIT = 1e4;

// Reads the structure of one document; ids are unique across the whole document.
class Parser {
  public:
    explicit Parser(ReadContext& ctx) : ctx_(ctx) {}

    bool Object(const Json& j, TemplateNode& node, bool isRoot) {
        if (!j.is_object()) return ctx_.Fail("expected an object, found " + Found(j));
        node.place = ctx_.place();
        bool instance = j.contains("template");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (isRoot && key == "version") continue;
            if (!Contains(OBJECT_KEYS, key)) {
                ctx_.PushKey(key);
                return ctx_.Fail("unknown key '" + key + "' of an object (known: " +
                                 KeyList(OBJECT_KEYS, std::size(OBJECT_KEYS)) + ")");
            }
            if (instance && !Contains(INSTANCE_KEYS, key)) {
                ctx_.PushKey(key);
                return ctx_.Fail("an instance of a template cannot have '" + key +
                                 "'; put it into the instanced template, or make this an object of its own");
            }
        }
        if (instance) {
            if (!Key(j, "template", [&](const Json& v) { return Path(v, node.templatePath); })) return false;
        } else if (!j.contains("name")) {
            return ctx_.Fail("missing 'name'");
        }
        return Key(j, "name", [&](const Json& v) { return Text(v, node.name.emplace()); }) &&
               Key(j, "id", [&](const Json& v) { return Id(v, node.id); }) &&
               Key(j, "tag", [&](const Json& v) { return Text(v, node.tag.emplace()); }) &&
               Key(j, "layer", [&](const Json& v) { return Layer(v, node.layer.emplace()); }) &&
               Key(j, "active", [&](const Json& v) { return Bool(v, node.active.emplace()); }) &&
               Key(j, "position", [&](const Json& v) { return Position(v, node.position.emplace()); }) &&
               Key(j, "rotation", [&](const Json& v) { return Rotation(v, node.rotation.emplace()); }) &&
               Key(j, "scale", [&](const Json& v) { return Scale(v, node.scale.emplace()); }) &&
               Key(j, "components", [&](const Json& v) { return Components(v, node.components); }) &&
               Key(j, "children", [&](const Json& v) { return Children(v, node.children); });
    }

    bool Children(const Json& j, std::vector<TemplateNode>& out) {
        if (!j.is_array()) return ctx_.Fail("expected a list of objects, found " + Found(j));
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx_.PushIndex(i);
            bool ok = Object(j[i], out[i], false);
            ctx_.Pop();
            if (!ok) return false;
        }
        return true;
    }

  private:
    template <class F>
    bool Key(const Json& j, const char* key, F&& read) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        ctx_.PushKey(key);
        bool ok = read(*it);
        ctx_.Pop();
        return ok;
    }

    bool Text(const Json& v, std::string& out) {
        if (!v.is_string()) return ctx_.Fail("expected a text, found " + Found(v));
        out = v.get<std::string>();
        return true;
    }

    bool Bool(const Json& v, bool& out) {
        if (!v.is_boolean()) return ctx_.Fail("expected true or false, found " + Found(v));
        out = v.get<bool>();
        return true;
    }

    bool Id(const Json& v, std::string& out) {
        if (!v.is_string() || v.get<std::string>().empty())
            return ctx_.Fail("expected a non-empty text id, found " + Found(v));
        out = v.get<std::string>();
        auto [it, fresh] = ids_.emplace(out, ctx_.place());
        if (!fresh) return ctx_.Fail("id '" + out + "' is already used at " + it->second);
        return true;
    }

    bool Path(const Json& v, std::string& out) {
        if (!v.is_string()) return ctx_.Fail("expected a template path, found " + Found(v));
        out = ResourcePath::Normalize(v.get<std::string>());
        if (auto problem = ResourcePath::Check(out)) return ctx_.Fail(*problem);
        return true;
    }

    bool Layer(const Json& v, int& out) {
        if (!v.is_number_integer()) return ctx_.Fail("expected a layer number 0..31, found " + Found(v));
        long long layer = v.get<long long>();
        if (layer < 0 || layer > 31) return ctx_.Fail("layer " + std::to_string(layer) + " is outside 0..31");
        out = static_cast<int>(layer);
        return true;
    }

    bool Numbers(const Json& v, float* out, size_t minCount, size_t maxCount, double limit,
                 const char* what) {
        if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
            return ctx_.Fail(std::string("expected ") + what + ", found " +
                             (v.is_array() ? "a list of " + std::to_string(v.size()) : Found(v)));
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) {
                ctx_.PushIndex(i);
                ctx_.Fail("expected a number, found " + Found(v[i]));
                ctx_.Pop();
                return false;
            }
            ctx_.PushIndex(i);
            bool ok = Number(v[i], limit, out[i]);
            ctx_.Pop();
            if (!ok) return false;
        }
        return true;
    }

    bool Number(const Json& v, double limit, float& out) {
        if (!CheckMagnitudes(v, limit, ctx_)) return false;
        out = v.get<float>();
        return true;
    }

    bool Position(const Json& v, Vec3& out) {
        float p[3] = {0, 0, 0};
        if (!Numbers(v, p, 2, 3, MagnitudeLimit("m"), "[x, y] or [x, y, z]")) return false;
        out = {p[0], p[1], p[2]};
        return true;
    }

    // A number is the 2D angle (z); a list gives all three angles.
    bool Rotation(const Json& v, Vec3& out) {
        if (v.is_number()) {
            float z = 0;
            if (!Number(v, MagnitudeLimit("deg"), z)) return false;
            out = {0, 0, z};
            return true;
        }
        float r[3] = {0, 0, 0};
        if (!Numbers(v, r, 3, 3, MagnitudeLimit("deg"), "an angle in degrees or [x, y, z]")) return false;
        out = {r[0], r[1], r[2]};
        return true;
    }

    // A number scales every axis; [x, y] leaves z at 1.
    bool Scale(const Json& v, Vec3& out) {
        if (v.is_number()) {
            float s = 0;
            if (!Number(v, SCALE_LIMIT, s)) return false;
            out = {s, s, s};
            return true;
        }
        float s[3] = {1, 1, 1};
        if (!Numbers(v, s, 2, 3, SCALE_LIMIT, "a number, [x, y] or [x, y, z]")) return false;
        out = {s[0], s[1], s[2]};
        return true;
    }

    bool Components(const Json& j, std::vector<TemplateComponent>& out) {
        if (!j.is_array()) return ctx_.Fail("expected a list of components, found " + Found(j));
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx_.PushIndex(i);
            bool ok = Component(j[i], out[i]);
            ctx_.Pop();
            if (!ok) return false;
        }
        return true;
    }

    bool Component(const Json& j, TemplateComponent& c) {
        if (!j.is_object()) return ctx_.Fail("expected a component object, found " + Found(j));
        c.place = ctx_.place();
        if (!j.contains("type")) return ctx_.Fail("missing 'type' (the registered component name)");
        if (!Key(j, "type", [&](const Json& v) { return Text(v, c.typeName); }) ||
            !Key(j, "id", [&](const Json& v) { return Id(v, c.id); }) ||
            !Key(j, "enabled", [&](const Json& v) { return Bool(v, c.enabled); }) ||
            !Key(j, "companions", [&](const Json& v) { return Bool(v, c.companions); }))
            return false;
        c.fields = Json::object();
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "type" && it.key() != "id" && it.key() != "enabled" && it.key() != "companions")
                c.fields[it.key()] = it.value();
        return true;
    }

    ReadContext& ctx_;
    std::map<std::string, std::string> ids_;  // id → place of its first use
};

}  // namespace

ParsedDocument TemplateLoader::ParseText(const std::string& path, const std::string& file,
                                         const std::string& text) {
    ParsedDocument doc;
    doc.path = path;
    doc.file = file;
    ReadContext ctx(file);
    DataError parseError;
    std::optional<Json> parsed = ParseJsonText(text, file, parseError);
    if (!parsed) {
        doc.error = parseError;
        return doc;
    }
    const Json& j = *parsed;
    if (!j.is_object()) {
        ctx.Fail("expected a document object {\"version\": " + std::to_string(Template::VERSION) +
                 ", ...}, found " + Found(j));
        doc.error = ctx.error();
        return doc;
    }
    auto version = j.find("version");
    if (version == j.end()) {
        ctx.Fail("missing \"version\" (this game reads version " + std::to_string(Template::VERSION) + ")");
    } else if (!version->is_number_integer()) {
        ctx.PushKey("version");
        ctx.Fail("expected an integer version, found " + Found(*version));
    } else if (version->get<long long>() > Template::VERSION) {
        ctx.PushKey("version");
        ctx.Fail("version " + std::to_string(version->get<long long>()) + " is newer than this game reads (" +
                 std::to_string(Template::VERSION) + "); update the game to load it");
    } else if (version->get<long long>() < 1) {
        ctx.PushKey("version");
        ctx.Fail("unknown version " + std::to_string(version->get<long long>()));
    }
    if (ctx.failed()) {
        doc.error = ctx.error();
        return doc;
    }

    Parser parser(ctx);
    if (j.contains("objects")) {
        // A scene document: {"version": 1, "objects": [roots...]}
        doc.kind = DocumentKind::Scene;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "version" && it.key() != "objects") {
                ctx.PushKey(it.key());
                ctx.Fail("unknown key '" + it.key() + "' of a scene document (known: version, objects)");
                break;
            }
        if (!ctx.failed()) {
            ctx.PushKey("objects");
            parser.Children(*j.find("objects"), doc.roots);
            ctx.Pop();
        }
    } else {
        doc.kind = DocumentKind::Template;
        doc.roots.resize(1);
        parser.Object(j, doc.roots[0], true);
    }
    if (ctx.failed()) {
        doc.error = ctx.error();
        doc.roots.clear();
    }
    return doc;
}

ParsedDocument TemplateLoader::ParseFile(const std::string& root, const std::string& path) {
    ParsedDocument doc;
    doc.path = path;
    if (auto problem = ResourcePath::Check(path)) {
        doc.file = path;
        doc.missing = true;
        doc.error = DataError{path, "", *problem};
        return doc;
    }
    doc.file = ResourcePath::FileOf(root, path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(doc.file, ec)) {
        doc.missing = true;
        doc.error = DataError{doc.file, "", "no template '" + path + "' (the file does not exist)"};
        return doc;
    }
    std::ifstream in(doc.file, std::ios::binary);
    std::stringstream text;
    if (in.is_open()) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        doc.error = DataError{doc.file, "", "cannot read the file"};
        return doc;
    }
    return ParseText(path, doc.file, text.str());
}

void TemplateLoader::CollectInstances(const std::vector<TemplateNode>& nodes,
                                      std::vector<std::pair<std::string, std::string>>& out) {
    for (auto& node : nodes) {
        if (!node.templatePath.empty()) out.emplace_back(node.templatePath, node.place + "/template");
        CollectInstances(node.children, out);
    }
}

void TemplateLoader::ParseWithDependencies(const std::string& root, const std::string& path,
                                           const std::set<std::string>& skip,
                                           std::map<std::string, ParsedDocument>& docs) {
    if (docs.count(path)) return;
    auto& doc = docs[path] = ParseFile(root, path);
    std::vector<std::pair<std::string, std::string>> instances;
    CollectInstances(doc.roots, instances);
    for (auto& [nested, place] : instances)
        if (!skip.count(nested)) ParseWithDependencies(root, nested, skip, docs);
}

}  // namespace qv
