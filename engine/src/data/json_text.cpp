#include "engine/data/json_text.h"

#include <fstream>
#include <sstream>

namespace qv {
namespace {

std::string LineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// "[json.exception.parse_error.101] parse error at line 3, column 3: syntax error ..." → "syntax error ..."
std::string Problem(const std::string& what) {
    auto column = what.find("column ");
    if (column != std::string::npos) {
        auto colon = what.find(": ", column);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// The byte where nesting first goes deeper than MAX_JSON_DEPTH, or npos. Brackets inside strings do not
// count. Checked before parsing, so the parser and the readers after it never see such a document.
size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_JSON_DEPTH) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<Json> ParseJsonText(std::string_view text, const std::string& file, DataError& error) {
    if (size_t deep = TooDeepAt(text); deep != std::string_view::npos) {
        error = DataError{file, "",
                          "invalid JSON at " + LineAndColumn(text, deep) + ": nested deeper than " +
                              std::to_string(MAX_JSON_DEPTH) + " levels"};
        return std::nullopt;
    }
    try {
        // The only exceptions a loader meets; they stop here.
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        error = DataError{
            file, "",
            "invalid JSON at " + LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + Problem(e.what())};
    } catch (const Json::exception& e) {
        // A number beyond a double ("1e999") is reported as out of range, not as a parse error.
        error = DataError{file, "", "invalid JSON: " + Problem(e.what())};
    }
    return std::nullopt;
}

std::optional<Json> ReadJsonFile(const std::string& file, DataError& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = DataError{file, "", "cannot open the file"};
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = DataError{file, "", "cannot read the file"};
        return std::nullopt;
    }
    return ParseJsonText(text.str(), file, error);
}

}  // namespace qv
