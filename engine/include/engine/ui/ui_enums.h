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

template <>
struct EnumNames<ImageShape> {
    static constexpr std::array<NamedValue<ImageShape>, 3> names{{{ImageShape::Plain, "Plain"},
                                                                  {ImageShape::RoundedRect, "RoundedRect"},
                                                                  {ImageShape::Circle, "Circle"}}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<NamedValue<FillMethod>, 4> names{{{FillMethod::Whole, "Whole"},
                                                                  {FillMethod::Horizontal, "Horizontal"},
                                                                  {FillMethod::Vertical, "Vertical"},
                                                                  {FillMethod::Radial, "Radial"}}};
};
template <>
struct EnumNames<VerticalAlign> {
    static constexpr std::array<NamedValue<VerticalAlign>, 3> names{
        {{VerticalAlign::Top, "Top"}, {VerticalAlign::Middle, "Middle"}, {VerticalAlign::Bottom, "Bottom"}}};
};
template <>
struct EnumNames<TextAlign> {
    static constexpr std::array<NamedValue<TextAlign>, 3> names{
        {{TextAlign::Left, "Left"}, {TextAlign::Center, "Center"}, {TextAlign::Right, "Right"}}};
};

}  // namespace qv
