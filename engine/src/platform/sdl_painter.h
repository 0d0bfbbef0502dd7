// The Painter of both displays, over a PaintBackend (the window's SDL renderer or the twin's rasteriser).
// It batches: consecutive triangles, rectangles and text that share a texture go to the backend as one
// blended call, anti-aliased edges and all, so a frame is a few dozen calls however much art it holds. A
// texture change, a clip change, a clear, a change of render target or the end of the frame hands the batch
// over. Text is rasterised with SDL2_ttf and cached per line.
#pragma once

#include <SDL.h>

#include <map>
#include <unordered_set>
#include <vector>

#include "engine/render/painter.h"
#include "platform/paint_backend.h"
#include "platform/sdl_text_cache.h"
#include "platform/vertex_box.h"

namespace qv {

class SdlPainter : public Painter {
  public:
    explicit SdlPainter(PaintBackend& backend);  // not owned; must outlive the painter
    ~SdlPainter() override;

    int width() const override;
    int height() const override;
    void Clear(Color color) override;
    void ClearCovered(Color color) override;
    void DrawTriangles(const PaintVertex* vertices, int vertexCount, const int* indices, int indexCount,
                       TextureId texture = kNoTexture) override;
    void FillRect(float x, float y, float w, float h, Color color) override;
    void SetClip(float x, float y, float w, float h) override;
    void DrawText(const std::string& utf8, Vec2 topLeft, float boxWidth, const TextStyle& style) override;
    Vec2 MeasureText(const std::string& utf8, const TextStyle& style) override;
    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;
    void MarkOpaque(TextureId texture) override;
    TextureId CreateRenderTexture(int width, int height) override;
    bool SetRenderTarget(TextureId target) override;
    bool ReadTextureAlpha(TextureId texture, int width, int height, std::vector<uint8_t>& alpha) override;

    // Hands the pending batch to the backend (before pixels are read).
    void Flush();
    // Once a frame, after drawing: everything reaches the target, and the text cache forgets what was not
    // drawn lately. False when the frame was skipped (see SetSkipUnchangedFrames).
    bool EndFrame();
    // The window's way to make a still picture cost almost nothing: the frame's calls are kept until its
    // end and handed to the backend only when they differ from the last frame's (or a texture was made, or
    // RedrawNextFrame was called); an unchanged frame is not drawn and need not be presented.
    // A changed frame whose calls line up with the last frame's is drawn only inside the rectangles where
    // they differ (when the backend keeps its picture): an idle screen whose buttons pulse in a few places
    // redraws those places, one small rectangle each, and hands over only the triangles that reach them.
    void SetSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    void RedrawNextFrame() { redrawAll_ = true; }
    // Draws through `next` from now on (not owned; must outlive the painter): every texture and text line
    // is made again there with the same pixels, and the next frame is drawn whole. Called between frames.
    void MoveTo(PaintBackend& next);
    // The rectangles the last frame drawn was drawn in, or null when it was drawn whole.
    const std::vector<SDL_Rect>* drawnInPart() const { return drewInPart_ ? &damage_ : nullptr; }
    SdlTextCache& textCache() { return text_; }
    TextMemory textMemory() const override { return {text_.bytes(), text_.fontCount()}; }

  private:
    struct Texture {
        BackendTexture texture = nullptr;
        bool target = false;
    };
    // Makes room for a draw with `texture`: a different texture than the pending batch's ends that batch.
    void Begin(BackendTexture texture);
    // The backend's calls, kept for the end of the frame when skipping unchanged frames.
    struct Command {
        enum class Kind { Draw, Clear, Clip, Target } kind;
        BackendTexture texture = nullptr;
        SDL_Rect rect{};
        bool on = false;  // a clip: clipping on; a clear: what follows covers it (left out when drawn whole)
        bool opaque = false;  // a draw: opaque colours of an opaque texture (or none), drawn without blending
        SDL_Color color{};
        size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    void Emit(const Command& command, const SDL_Vertex* vertices = nullptr, const int* indices = nullptr);
    void Run(const Command& command, const SDL_Vertex* vertices, const int* indices);
    void Quad(BackendTexture texture, float x, float y, float w, float h, SDL_Color color);
    // Whether this frame's calls are exactly the last frame's.
    bool SameAsLast() const;
    // Where this frame's calls differ from the last frame's, as a few rectangles of pixels that do not
    // overlap; false when they do not line up (or differ over most of the screen) and the frame is drawn
    // whole. `firstChange`: the first call that is not the last frame's.
    bool FindDamage(std::vector<SDL_Rect>& damage, size_t& firstChange) const;
    bool MadeThisFrame(BackendTexture texture) const;
    // A frame that lines up with the last, drawn inside its damage: from the base where the backend keeps
    // one that still holds, from the frame's clear otherwise. Where the frame's first change stays put
    // frame after frame, the base is made (the frame is then drawn whole on the way).
    void DrawChanges(size_t firstChange);
    void DropBase();
    // The box each of the frame's calls from `from` on can reach, once for all the rectangles redrawn.
    void MeasureCalls(size_t from);
    // The frame's calls from `from` on, inside `damage`; before them the base is put back there (when
    // `from` is past the first call).
    void RunInside(const SDL_Rect& damage, size_t from);

    PaintBackend* backend_;
    SdlTextCache text_;
    std::map<TextureId, Texture> textures_;
    std::unordered_set<BackendTexture> opaqueTextures_;  // every texel fully opaque
    TextureId nextTexture_ = 1;
    BackendTexture pending_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    bool clipOn_ = false;
    SDL_Rect clip_{};
    std::vector<std::string> lines_;
    bool skipUnchanged_ = false;
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> frameVertices_;
    std::vector<int> frameIndices_;
    std::vector<BackendTexture> doomed_;  // destroyed once the frame's calls have run
    std::vector<BackendTexture> made_;    // textures made this frame (they may sit where freed ones were)
    // The last frame drawn, and the clip it left, for drawing only what changed.
    std::vector<Command> lastCommands_;
    std::vector<SDL_Vertex> lastVertices_;
    std::vector<int> lastIndices_;
    int lastWidth_ = 0, lastHeight_ = 0;
    bool redrawAll_ = true;
    bool startClipOn_ = false;
    SDL_Rect startClip_{};
    std::vector<SDL_Rect> damage_;
    bool drewInPart_ = false;
    std::vector<VertexBox> callReach_;            // by call: the box of its vertices
    mutable std::vector<uint8_t> vertexChanged_;  // of one call, by vertex: not the last frame's
    // The backend's base holds the picture of the first `baseCalls_` calls, the same in every frame drawn
    // since it was made; 0 when it holds none.
    size_t baseCalls_ = 0;
    bool baseRefused_ = false;  // the backend could not keep one (no memory): not tried again
    // The first call that changed in the last frames drawn in part, and for how many frames in a row.
    size_t lastFirstChange_ = 0;
    int steadyFrames_ = 0;
    std::vector<int> inside_;  // the triangles of one call that reach the rectangle being redrawn
};

}  // namespace qv
