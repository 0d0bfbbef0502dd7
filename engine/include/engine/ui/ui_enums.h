// The interface's small enumerations, written by name in data ("RoundedRect", "Radial", "Center").
#pragma once

#include <array>
#include <string>

#include "engine/reflection.h"
#include "engine/render/painter.h"

namespace qv {

enum class ImageShape { Plain, RoundedRect, Circle };
// How much of an image fillAmount shows: all of it, from the left, from the bottom, or clockwise from the
// top.
enum class FillMethod { Whole, Horizontal, Vertical, Radial };
enum class VerticalAlign { Top, Middle, Bottom };

template <class E>
struct EnumNames;
template <>
struct EnumNames<ImageShape> {
    static constexpr std::array<const char*, 3> names = {"Plain", "RoundedRect", "Circle"};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<const char*, 4> names = {"Whole", "Horizontal", "Vertical", "Radial"};
};
template <>
struct EnumNames<VerticalAlign> {
    static constexpr std::array<const char*, 3> names = {"Top", "Middle", "Bottom"};
};
template <>
struct EnumNames<TextAlign> {
    static constexpr std::array<const char*, 3> names = {"Left", "Center", "Right"};
};

// Reads a name (or, for older data, the integer value) and writes the name.
template <class E>
struct NamedEnumCodec {
    static const char* TypeName() { return "name"; }
    static Json Write(const E& v, WriteContext&) {
        auto i = static_cast<size_t>(v);
        return i < EnumNames<E>::names.size() ? Json(EnumNames<E>::names[i]) : Json(static_cast<int>(i));
    }
    static bool Read(const Json& j, E& out, ReadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        if (j.is_number_integer()) {
            auto i = j.get<long long>();
            if (i < 0 || i >= static_cast<long long>(names.size()))
                return ctx.Fail("value " + std::to_string(i) + " is out of range");
            out = static_cast<E>(i);
            return true;
        }
        std::string choices;
        for (size_t i = 0; i < names.size(); ++i) choices += (i ? ", " : "") + std::string(names[i]);
        if (!j.is_string())
            return ctx.Fail("expected one of " + choices + ", found " + std::string(j.type_name()));
        for (size_t i = 0; i < names.size(); ++i)
            if (j.get<std::string>() == names[i]) {
                out = static_cast<E>(i);
                return true;
            }
        return ctx.Fail("unknown value '" + j.get<std::string>() + "' (one of " + choices + ")");
    }
};

template <>
struct FieldCodec<ImageShape> : NamedEnumCodec<ImageShape> {};
template <>
struct FieldCodec<FillMethod> : NamedEnumCodec<FillMethod> {};
template <>
struct FieldCodec<VerticalAlign> : NamedEnumCodec<VerticalAlign> {};
template <>
struct FieldCodec<TextAlign> : NamedEnumCodec<TextAlign> {};

}  // namespace qv
