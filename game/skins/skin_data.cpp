/*
 * Turns the catalogue document into a SkinData and answers lookups on it. LoadFile checks the
 * path, reads the file and passes its text to Parse, which checks the version, fills the lists
 * through the reflected fields and rejects repeated ids. A failure at any stage gives a null
 * result, with the reason in the error when the caller supplied one, so a partly read catalogue is
 * not returned. The lookups are linear scans of the lists.
 */
#include "game/skins/skin_data.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/data/json_text.h"
#include "engine/data/resource_path.h"
#include "game/skins/shop_manager.h"

namespace qv {

std::shared_ptr<SkinData> SkinData::Parse(const std::string& text, const std::string& file,
                                          DataError* error) {
    // Returns null itself so that a check can report and leave in one statement; error may be
    // null.
    auto fail = [&](const std::string& place, const std::string& problem) -> std::shared_ptr<SkinData> {
        if (error) *error = DataError{file, place, problem};
        return nullptr;
    };
    DataError parseError;
    std::optional<Json> parsed = ParseJsonText(text, file, parseError);
    if (!parsed) return fail(parseError.place, parseError.problem);
    const Json& doc = *parsed;
    if (!doc.is_object()) return fail("", "expected an object with \"version\" and the three skin lists");
    auto version = doc.find("version");
    if (version == doc.end()) return fail("", "missing \"version\"");
    if (!version->is_number_integer()) return fail("/version", "expected an integer");
    // Checked before the lists are read, so a newer document is reported as such and not as a
    // wrong field.
    if (version->get<int>() > VERSION)
        return fail("/version", "version " + std::to_string(version->get<int>()) +
                                    " is newer than this game reads (" + std::to_string(VERSION) + ")");

    auto data = std::make_shared<SkinData>();
    ReadContext ctx(file);
    ctx.strictKeys = true;
    // "version" is no field of SkinData, so it is named here alongside the strict key check.
    if (!FieldTableOf<SkinData>().Read(data.get(), doc, ctx, {"version"})) {
        if (error) *error = *ctx.error();
        return nullptr;
    }
    // An id twice would make ownership of one skin own the other too.
    std::set<int> seen;
    // All three calls share one set, so repeats across lists are found too. With premium ids 1, 2
    // and a rescue list starting with 2, the reported place is "/rescueSkin/0/skinID".
    auto check = [&](const auto& list, const char* name) -> bool {
        for (size_t i = 0; i < list.size(); ++i)
            if (!seen.insert(list[i].skinID).second) {
                fail(std::string("/") + name + "/" + std::to_string(i) + "/skinID",
                     "skin id " + std::to_string(list[i].skinID) + " is used twice");
                return false;
            }
        return true;
    };
    if (!check(data->premiumSkin, "premiumSkin") || !check(data->rescueSkin, "rescueSkin") ||
        !check(data->coinSkin, "coinSkin"))
        return nullptr;
    return data;
}

std::shared_ptr<SkinData> SkinData::LoadFile(const std::string& dataRoot, const std::string& path,
                                             DataError* error) {
    // A refused path is reported before any file name is built from it or opened.
    if (auto refused = ResourcePath::Check(path)) {
        if (error) *error = DataError{path, "", *refused};
        return nullptr;
    }
    std::string file = ResourcePath::FileOf(dataRoot, ResourcePath::Normalize(path));
    std::ifstream in(file);
    if (!in) {
        if (error) *error = DataError{file, "", "cannot open the skin catalogue"};
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file, error);
}

bool SkinData::IsPremiumSkin(int skinId) const {
    for (const auto& s : premiumSkin)
        if (s.skinID == skinId) return true;
    return false;
}

bool SkinData::HasSkin(int skinId) const {
    // Generic because the three lists hold different record types, all derived from Skin.
    auto in = [skinId](const auto& list) {
        return std::any_of(list.begin(), list.end(), [skinId](const Skin& s) { return s.skinID == skinId; });
    };
    return in(premiumSkin) || in(rescueSkin) || in(coinSkin);
}

std::optional<Skin> SkinData::GetSkinUnlockByLevel(int level) const {
    ShopManager* shop = ShopManager::Instance();
    // Without a shop manager, only skin 0 and the premium skins count as owned.
    auto owned = [&](int id) { return shop ? shop->IsOwnSkin(id) : (id == 0 || IsPremiumSkin(id)); };
    auto offer = [](const Skin& s, SkinKind kind) {
        // Keeps just the common Skin part; a coin skin's price, for example, is not in the offer.
        Skin copy = s;
        copy.kind = kind;
        return copy;
    };
    // If level 10 has an owned rescue skin and a coin skin not owned, the rescue one is passed
    // over and the coin one offered.
    for (const auto& s : rescueSkin)
        if (s.levelUnlock == level && !owned(s.skinID)) return offer(s, SkinKind::Rescue);
    for (const auto& s : premiumSkin)
        if (s.levelUnlock == level && !owned(s.skinID)) return offer(s, SkinKind::Premium);
    for (const auto& s : coinSkin)
        if (s.levelUnlock == level && !owned(s.skinID)) return offer(s, SkinKind::Coin);
    return std::nullopt;
}

}  // namespace qv
