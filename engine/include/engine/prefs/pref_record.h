// Plain records kept as JSON text under one preference key: members in declaration order, enumerations as
// numbers, booleans as true/false (the record's Reflect table, see reflection.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/data/json_text.h"
#include "engine/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflection.h"

namespace qv {

// Parses a record from its text. On failure `out` is untouched and the error names `source`, the place in the
// record and the problem. Members the record does not know are ignored.
template <Reflectable T>
std::optional<DataError> RecordFromText(std::string_view text, T& out, const std::string& source) {
    DataError error;
    std::optional<Json> j = ParseJsonText(text, source, error);
    if (!j) return error;
    ReadContext ctx(source);
    if (!FromJson(*j, out, ctx)) return *ctx.error();
    return std::nullopt;
}

template <Reflectable T>
std::string RecordToText(const T& record) {
    return ToJson(record).dump();
}

enum class RecordRead { Read, Absent, Malformed };

// Reads the record under `key`. A malformed text is logged with the store's file and the key, and leaves
// `out` untouched; what that means for the game is the caller's decision.
template <Reflectable T>
RecordRead ReadRecord(const PreferenceStore& store, std::string_view key, T& out) {
    if (!store.HasKey(key)) return RecordRead::Absent;
    auto error =
        RecordFromText(store.GetString(key), out, store.path() + " key \"" + std::string(key) + "\"");
    if (!error) return RecordRead::Read;
    Log::Error("malformed saved record: " + error->ToString());
    return RecordRead::Malformed;
}

// Writes the record under `key`; durable with the next Save.
template <Reflectable T>
void WriteRecord(PreferenceStore& store, std::string_view key, const T& record) {
    store.SetString(key, RecordToText(record));
}

}  // namespace qv
