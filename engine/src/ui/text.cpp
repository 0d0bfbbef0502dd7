/*
 * Turns a string and its style fields into painter calls: sizes are scaled to the paint, the text
 * is broken into lines when wrapping is on, and the block is placed vertically in its box. Draw
 * works out the style first, because both the wrapping and the measuring depend on it. The wrapped
 * text is kept between draws along with the inputs it came from, so the layout is searched again
 * only when one of them changes.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qv {

TextStyle Text::StyleAt(float scale, float groupAlpha) const {
    TextStyle style;
    style.size = fontSize * scale;
    style.color = DrawColor(groupAlpha);
    style.align = align;
    style.bold = bold;
    style.outline = outline * scale;
    // Three alphas multiply here: an outline alpha of 0.8 with tint 0.5 and group 0.5 comes out at
    // 0.2, so the outline fades along with the letters.
    style.outlineColor = outlineColor.WithAlpha(outlineColor.a * tint.a * groupAlpha);
    style.shadowOffset = shadowOffset * scale;
    style.shadowColor = shadowColor.WithAlpha(shadowColor.a * tint.a * groupAlpha);
    return style;
}

// The fractions say how much of the spare room goes before the text: a box 200 wide and text 120
// wide, centred, start 80 * 0.5 = 40 from the left.
Vec2 Text::TopLeftIn(const UiBox& box, Vec2 measured) const {
    float fx = align == TextAlign::Left ? 0.0f : (align == TextAlign::Center ? 0.5f : 1.0f);
    float fy =
        verticalAlign == VerticalAlign::Top ? 0.0f : (verticalAlign == VerticalAlign::Middle ? 0.5f : 1.0f);
    return {box.x + (box.w - measured.x) * fx, box.y + (box.h - measured.y) * fy};
}

namespace {

// Words laid greedily onto lines no wider than `width` (a word wider than that has a line of its own).
int LayWords(Painter& painter, const TextStyle& style, const std::vector<std::string>& words, float width,
             std::string& out) {
    out.clear();
    std::string line;
    int lines = 0;
    for (const std::string& word : words) {
        const std::string longer = line.empty() ? word : line + " " + word;
        // The test for an empty line lets an overlong first word through without a blank line
        // before it.
        if (!line.empty() && painter.MeasureText(longer, style).x > width) {
            out += line + "\n";
            ++lines;
            line = word;
        } else {
            line = longer;
        }
    }
    out += line;
    return lines + 1;
}

}  // namespace

const std::string& Text::Lines(Painter& painter, const TextStyle& style, float width) {
    if (!wrap) return text;
    // The colour is not compared, as it does not change the widths, so a fade keeps the wrapped
    // text; the size already includes the scale.
    if (text == wrappedFrom_ && width == wrappedWidth_ && style.size == wrappedSize_ && bold == wrappedBold_)
        return wrapped_;
    wrappedFrom_ = text, wrappedWidth_ = width, wrappedSize_ = style.size, wrappedBold_ = bold;
    std::vector<std::string> words;
    for (size_t start = 0; start <= text.size();) {
        // After the last word find gives npos, which min turns into the text's length; start then
        // passes the end and the loop stops. Runs of spaces add no empty words.
        const size_t space = std::min(text.find(' ', start), text.size());
        if (space > start) words.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    const int lines = LayWords(painter, style, words, width, wrapped_);
    if (lines > 1) {
        // As many lines, as even as they come: the narrowest width that needs no more of them.
        float narrow = 0.0f, wide = width;
        // Bisection: `wide` is at every step a width that needs no more than `lines` lines. Ten
        // halvings of 400 leave it within 0.4 of the narrowest.
        for (int i = 0; i < 10; ++i) {
            const float mid = 0.5f * (narrow + wide);
            (LayWords(painter, style, words, mid, wrapped_) <= lines ? wide : narrow) = mid;
        }
        // The last width tried may have been one that failed, so the lines are laid once more at
        // the one that fits.
        LayWords(painter, style, words, wide, wrapped_);
    }
    return wrapped_;
}

void Text::Draw(UiPaint& paint) {
    if (text.empty()) return;
    TextStyle style = StyleAt(paint.scale, paint.alpha);
    if (style.color.a <= 0.0f && style.outlineColor.a <= 0.0f) return;
    const std::string& shown = Lines(paint.painter, style, paint.box.w);
    Vec2 measured = paint.painter.MeasureText(shown, style);
    Vec2 at = TopLeftIn(paint.box, measured);
    // The painter aligns inside the box itself; we only place the lines vertically.
    paint.painter.DrawText(shown, {paint.box.x, at.y}, paint.box.w, style);
}

}  // namespace qv
