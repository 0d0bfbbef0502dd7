// A painter for interface tests: records every call, measures text at half the font size per character.
#pragma once

#include <string>
#include <vector>

#include "engine/render/painter.h"

namespace qv::test {

// Stands in for a real painter and appends to ops in call order, so tests can check what was drawn
// and in which sequence. Clearing and texture calls leave no entry.
class RecordingPainter : public Painter {
  public:
    struct Op {
        enum Kind { Triangles, Text, Clip } kind;
        Color color;    // first vertex's colour, or the text colour
        Vec2 min, max;  // triangles' bounds, or the text's top-left and box width in min.x/max.x
        std::string text;
        TextStyle style;
        int indexCount = 0;
    };

    RecordingPainter(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    void Clear(Color) override {}
    void DrawTriangles(const PaintVertex* v, int vertexCount, const int* indices, int indexCount,
                       TextureId) override {
        // Needs at least one vertex: the first one gives the colour and the starting point of the
        // bounds, which the indexed vertices then widen.
        Op op{Op::Triangles, v[0].color, v[0].position, v[0].position, {}, {}, indexCount};
        for (int i = 0; i < indexCount; ++i) {
            Vec2 p = v[indices[i]].position;
            op.min = {std::min(op.min.x, p.x), std::min(op.min.y, p.y)};
            op.max = {std::max(op.max.x, p.x), std::max(op.max.y, p.y)};
        }
        (void)vertexCount;
        ops.push_back(op);
    }
    void SetClip(float x, float y, float w, float h) override {
        // Kept as two corners, not as a size: x 10 with width 30 is stored as 10 and 40.
        ops.push_back({Op::Clip, {}, {x, y}, {x + w, y + h}, {}, {}, 0});
    }
    void DrawText(const std::string& utf8, Vec2 topLeft, float boxWidth, const TextStyle& style) override {
        // The height is not recorded; max.y stays 0.
        ops.push_back({Op::Text, style.color, topLeft, {topLeft.x + boxWidth, 0}, utf8, style, 0});
    }
    Vec2 MeasureText(const std::string& utf8, const TextStyle& style) override {
        // size() counts UTF-8 bytes, so three ASCII letters at size 48 measure 72.
        return {0.5f * style.size * static_cast<float>(utf8.size()), style.size};
    }
    TextureId CreateTexture(int, int, const uint8_t*) override { return 1; }
    void DestroyTexture(TextureId) override {}

    // Returns copies in drawing order, so a caller may filter the result without changing the
    // record.
    std::vector<Op> Of(Op::Kind kind) const {
        std::vector<Op> out;
        for (auto& op : ops)
            if (op.kind == kind) out.push_back(op);
        return out;
    }

    std::vector<Op> ops;

  private:
    int w_, h_;
};

}  // namespace qv::test
