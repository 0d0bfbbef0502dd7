// Enumerations of the animation records written as words in templates ("loop", "trigger") rather than
// numbers, so a hand-written controller reads like what it does. A type opts in with
//
//   template <> struct FieldCodec<CurveWrap> : NamedEnumCodec<FieldCodec<CurveWrap>, CurveWrap> {
//       static constexpr std::array<NamedValue<CurveWrap>, 3> NAMES{{{CurveWrap::Clamp, "clamp"}, ...}};
//   };
#pragma once

#include <array>
#include <string>

#include "engine/reflection.h"

namespace qv {

template <class E>
struct NamedValue {
    E value;
    const char* name;
};

// The derived codec (Self) supplies the table NAMES.
template <class Self, class E>
struct NamedEnumCodec {
    static const char* TypeName() { return "name"; }
    static Json Write(const E& v, WriteContext&) {
        for (const auto& n : Self::NAMES)
            if (n.value == v) return n.name;
        return static_cast<long long>(v);
    }
    static bool Read(const Json& j, E& out, ReadContext& ctx) {
        std::string known;
        for (const auto& n : Self::NAMES)
            known += std::string(known.empty() ? "" : ", ") + "\"" + n.name + "\"";
        if (!j.is_string())
            return ctx.Fail("expected one of " + known + ", found " + std::string(j.type_name()));
        const std::string s = j.get<std::string>();
        for (const auto& n : Self::NAMES)
            if (s == n.name) {
                out = n.value;
                return true;
            }
        return ctx.Fail("unknown value \"" + s + "\", expected one of " + known);
    }
};

}  // namespace qv
