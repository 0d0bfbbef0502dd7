// Reading JSON text from a content file or a saved record. Every loader goes through here so that no
// document can stop the game: malformed text, numbers beyond a double and nesting deeper than any content
// needs all come back as a DataError naming the file, the line and column, and the problem.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/reflection.h"

namespace qv {

// Deeper than any template, scene or record the game writes (a template nests about four levels per object
// level); deeper documents would only serve to exhaust the stack of the recursive readers.
inline constexpr int MAX_JSON_DEPTH = 256;

// Parses `text`. On failure returns nothing and fills `error` (file `file`, no place, the problem with the
// line and column).
std::optional<Json> ParseJsonText(std::string_view text, const std::string& file, DataError& error);

// Reads a whole file and parses it as above; a missing or unreadable file is an error too.
std::optional<Json> ReadJsonFile(const std::string& file, DataError& error);

}  // namespace qv
