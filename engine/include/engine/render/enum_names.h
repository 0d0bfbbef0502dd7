// Enumerations in data read and write as their names ("polygon", "radial"), which keeps templates readable;
// the integer value is still accepted.
#pragma once

#include <string>
#include <utility>

#include "engine/reflection.h"

namespace qv {

template <class T>
struct EnumName {
    T value;
    const char* name;
};

// Specialise FieldCodec<E> as `struct FieldCodec<E> : NamedEnumCodec<E, kNames> {};`.
template <class T, auto& Names>
struct NamedEnumCodec {
    static const char* TypeName() { return "name"; }
    static Json Write(const T& v, WriteContext&) {
        for (const auto& n : Names)
            if (n.value == v) return n.name;
        return static_cast<long long>(v);
    }
    static bool Read(const Json& j, T& out, ReadContext& ctx) {
        if (j.is_number_integer()) {
            long long raw = j.get<long long>();
            for (const auto& n : Names)
                if (static_cast<long long>(n.value) == raw) {
                    out = n.value;
                    return true;
                }
            return ctx.Fail("no such value: " + std::to_string(raw));
        }
        if (!j.is_string()) return ctx.Fail("expected a name, found " + std::string(j.type_name()));
        const std::string s = j.get<std::string>();
        for (const auto& n : Names)
            if (s == n.name) {
                out = n.value;
                return true;
            }
        std::string known;
        for (const auto& n : Names) known += std::string(known.empty() ? "" : ", ") + "\"" + n.name + "\"";
        return ctx.Fail("unknown value \"" + s + "\" (expected one of " + known + ")");
    }
};

}  // namespace qv
