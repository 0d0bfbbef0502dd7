/*
 * Turns a JSON document into a mixer description: a tree of groups with levels, parameters that
 * each name a group, snapshots of group levels and an optional starting snapshot. Parse reads the
 * groups first because parameters and snapshots are checked against their names, and the starting
 * snapshot last because it has to be one of those read. The first problem found ends the reading
 * through ctx.Fail, with the place kept by nested Place objects. LoadFile puts the reading of the
 * file in front of this.
 */
#include "engine/audio/mixer_description.h"

#include "engine/data/json_text.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace qv {

namespace {

// Keeps the place in the document right whatever way a reader returns.
struct Place {
    ReadContext& ctx;
    // One push here is matched by the one Pop in the destructor, and nested places end in reverse
    // order. In return ctx.Fail(...) the call runs before the destructors, so the error still sees
    // the full place, such as "groups", 2, "level".
    Place(ReadContext& c, const std::string& key) : ctx(c) { ctx.PushKey(key); }
    Place(ReadContext& c, size_t index) : ctx(c) { ctx.PushIndex(index); }
    ~Place() { ctx.Pop(); }
};

// Refuses keys outside the list, so a misspelt optional key is reported instead of being silently
// passed over. j has to be an object; the callers check that first.
bool CheckKeys(const Json& j, std::initializer_list<const char*> allowed, ReadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) {
            // The place names the offending key itself, while the message lists the accepted ones
            // in quotes.
            Place p(ctx, it.key());
            std::string list;
            for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + "\"" + a + "\"";
            return ctx.Fail("unknown key (expected one of " + list + ")");
        }
    }
    return true;
}

// An optional key that is absent succeeds and leaves out as it was, but one that is present still
// has to be a non-empty text. A missing key is reported at the object that should hold it, before
// the key is pushed.
bool ReadName(const Json& j, const char* key, std::string& out, ReadContext& ctx, bool required = true) {
    if (!j.contains(key)) return required ? ctx.Fail(std::string("missing \"") + key + "\"") : true;
    Place p(ctx, key);
    if (!j[key].is_string() || j[key].get<std::string>().empty())
        return ctx.Fail("expected a non-empty text");
    out = j[key].get<std::string>();
    return true;
}

bool ReadLevel(const Json& j, float& out, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected a level in dB, found " + std::string(j.type_name()));
    double db = j.get<double>();
    // Checked as a double, before narrowing to float. NaN needs the isfinite test, since both
    // comparisons are false for it. Both end values are allowed.
    if (!std::isfinite(db) || db < AudioMixer::MIN_DB || db > AudioMixer::MAX_DB)
        return ctx.Fail("level " + j.dump() + " dB is outside -80..20");
    out = static_cast<float>(db);
    return true;
}

// Checks without reading anything. True can also mean that an optional list is absent, which is
// why callers ask contains again before using it.
bool ReadArray(const Json& doc, const char* key, ReadContext& ctx, bool required) {
    if (!doc.contains(key)) return required ? ctx.Fail(std::string("missing \"") + key + "\"") : true;
    if (!doc[key].is_array()) {
        Place p(ctx, key);
        return ctx.Fail("expected a list, found " + std::string(doc[key].type_name()));
    }
    return true;
}

}  // namespace

MixerDescription MixerDescription::Standard() {
    MixerDescription d;
    // Keeps the order Parse asks of a document: the root first, with no parent, then groups whose
    // parent is already listed.
    d.groups = {{AudioMixer::MASTER, "", 0.0f},
                {"Music", AudioMixer::MASTER, 0.0f},
                {"Sound", AudioMixer::MASTER, 0.0f}};
    d.parameters = {{"MusicVolum", "Music"}, {"SoundVolum", "Sound"}};
    return d;
}

// Fills a local description and moves it to out only at the end, so out is untouched on failure.
bool MixerDescription::Parse(const Json& doc, MixerDescription& out, ReadContext& ctx) {
    if (!doc.is_object())
        return ctx.Fail("expected a mixer description object, found " + std::string(doc.type_name()));
    if (!CheckKeys(doc, {"version", "groups", "parameters", "snapshots", "startSnapshot"}, ctx)) return false;
    if (!doc.contains("version")) return ctx.Fail("missing \"version\"");
    {
        Place p(ctx, "version");
        if (!doc["version"].is_number_integer()) return ctx.Fail("expected an integer version");
        // Only newer versions are refused; older ones are read by the same rules as the current
        // one.
        if (doc["version"].get<long long>() > VERSION)
            return ctx.Fail("version " + doc["version"].dump() + " is newer than this game reads (" +
                            std::to_string(VERSION) + ")");
    }
    MixerDescription d;
    std::set<std::string> groupNames;

    if (!ReadArray(doc, "groups", ctx, true)) return false;
    {
        Place p(ctx, "groups");
        const Json& groups = doc["groups"];
        if (groups.empty()) return ctx.Fail("a mixer needs at least its root group");
        for (size_t i = 0; i < groups.size(); ++i) {
            Place at(ctx, i);
            const Json& g = groups[i];
            if (!g.is_object()) return ctx.Fail("expected a group object");
            if (!CheckKeys(g, {"name", "parent", "level"}, ctx)) return false;
            GroupDesc desc;
            if (!ReadName(g, "name", desc.name, ctx)) return false;
            // A parent that is present can't be empty, so an empty one in the checks below means
            // the key was left out.
            if (!ReadName(g, "parent", desc.parent, ctx, false)) return false;
            if (groupNames.count(desc.name)) return ctx.Fail("a second group named '" + desc.name + "'");
            if (i == 0 && !desc.parent.empty()) {
                Place pp(ctx, "parent");
                return ctx.Fail("the first group is the root and has no parent");
            }
            if (i > 0 && desc.parent.empty()) return ctx.Fail("group '" + desc.name + "' needs a \"parent\"");
            // groupNames holds only the groups before this one, so a parent has to come earlier in
            // the list. That also rules out cycles and a group that is its own parent, since its
            // name is added only further down.
            if (i > 0 && !groupNames.count(desc.parent)) {
                Place pp(ctx, "parent");
                return ctx.Fail("unknown parent group '" + desc.parent +
                                "' (parents come before their children)");
            }
            // Without the key, the level keeps the default that GroupDesc gives it.
            if (g.contains("level")) {
                Place pl(ctx, "level");
                if (!ReadLevel(g["level"], desc.level, ctx)) return false;
            }
            // Tested before adding, so exactly MAX_GROUPS groups are accepted and the next one
            // fails.
            if (d.groups.size() >= static_cast<size_t>(AudioMixer::MAX_GROUPS))
                return ctx.Fail("more than " + std::to_string(AudioMixer::MAX_GROUPS) + " groups");
            groupNames.insert(desc.name);
            d.groups.push_back(desc);
        }
    }

    if (!ReadArray(doc, "parameters", ctx, false)) return false;
    if (doc.contains("parameters")) {
        Place p(ctx, "parameters");
        // Parameter names have a set of their own: one may equal a group's name, but not another
        // parameter's.
        std::set<std::string> names;
        const Json& params = doc["parameters"];
        for (size_t i = 0; i < params.size(); ++i) {
            Place at(ctx, i);
            const Json& e = params[i];
            if (!e.is_object()) return ctx.Fail("expected a parameter object");
            if (!CheckKeys(e, {"name", "group"}, ctx)) return false;
            ParameterDesc desc;
            if (!ReadName(e, "name", desc.name, ctx) || !ReadName(e, "group", desc.group, ctx)) return false;
            if (names.count(desc.name)) return ctx.Fail("a second parameter named '" + desc.name + "'");
            // Several parameters may name the same group; only an unknown group is an error.
            if (!groupNames.count(desc.group)) {
                Place pg(ctx, "group");
                return ctx.Fail("unknown group '" + desc.group + "'");
            }
            names.insert(desc.name);
            d.parameters.push_back(desc);
        }
    }

    if (!ReadArray(doc, "snapshots", ctx, false)) return false;
    if (doc.contains("snapshots")) {
        Place p(ctx, "snapshots");
        std::set<std::string> names;
        const Json& snaps = doc["snapshots"];
        for (size_t i = 0; i < snaps.size(); ++i) {
            Place at(ctx, i);
            const Json& e = snaps[i];
            if (!e.is_object()) return ctx.Fail("expected a snapshot object");
            if (!CheckKeys(e, {"name", "levels"}, ctx)) return false;
            AudioSnapshot snap;
            if (!ReadName(e, "name", snap.name, ctx)) return false;
            if (names.count(snap.name)) return ctx.Fail("a second snapshot named '" + snap.name + "'");
            if (!e.contains("levels")) return ctx.Fail("missing \"levels\"");
            // Lives until the end of this turn of the loop, so an error in a level is placed under
            // the snapshot, "levels" and the group's name.
            Place pl(ctx, "levels");
            if (!e["levels"].is_object()) return ctx.Fail("expected an object of group levels");
            // A snapshot need not cover each group: those it leaves out get no entry in
            // snap.levels, and an empty object is accepted.
            for (auto it = e["levels"].begin(); it != e["levels"].end(); ++it) {
                Place pg(ctx, it.key());
                if (!groupNames.count(it.key())) return ctx.Fail("unknown group '" + it.key() + "'");
                float db = 0.0f;
                if (!ReadLevel(it.value(), db, ctx)) return false;
                snap.levels[it.key()] = db;
            }
            names.insert(snap.name);
            d.snapshots.push_back(std::move(snap));
        }
    }

    // Runs after the snapshots are read. In a document without any, whatever name stands here is
    // unknown and fails.
    if (doc.contains("startSnapshot")) {
        if (!ReadName(doc, "startSnapshot", d.startSnapshot, ctx)) return false;
        bool found = false;
        for (auto& s : d.snapshots) found = found || s.name == d.startSnapshot;
        if (!found) {
            // ReadName has already dropped its own place on returning, so the key is pushed again
            // for this error.
            Place p(ctx, "startSnapshot");
            return ctx.Fail("unknown snapshot '" + d.startSnapshot + "'");
        }
    }
    out = std::move(d);
    return true;
}

// On either failure out keeps its old value. The context is made with the path, and a failed Parse
// has its error copied from there.
bool MixerDescription::LoadFile(const std::string& path, MixerDescription& out, DataError& error) {
    std::optional<Json> doc = ReadJsonFile(path, error);
    if (!doc) return false;
    ReadContext ctx(path);
    if (!Parse(*doc, out, ctx)) {
        // Relies on Parse returning false only after ctx.Fail has been called. A new check that
        // returned a bare false would leave no error to copy here.
        error = *ctx.error();
        return false;
    }
    return true;
}

}  // namespace qv
