// Fonts by size and text rasterised to textures, so drawing the same label every frame costs one quad.
// Texts are rasterised in their colour, so drawing one is a plain blit. What the last frame did not draw is
// kept for a while, within a budget: a running timer makes a new line every frame and a popping title opens a
// font at every size it passes through, and all of that would otherwise sit in memory for seconds.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/paint_backend.h"

namespace qv {

class SdlTextCache {
  public:
    explicit SdlTextCache(PaintBackend& backend);  // where the lines become textures
    // The data folder chosen at start; its fonts/ comes before the system's fonts.
    static void SetDataFolder(std::string dataRoot);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    struct Line {
        BackendTexture texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // The font whose line height is about `pixelHeight`, or nullptr when no font file could be opened.
    TTF_Font* Font(float pixelHeight, bool bold, int outline);
    // One line of text in `color` (alpha ignored); nullptr for an empty line or without a font.
    const Line* Get(const std::string& text, float pixelHeight, bool bold, int outline, SDL_Color color);
    // How wide one line is in Font(pixelHeight, bold, 0), in pixels; -1 without a font. Remembered: a label
    // that fits itself to its box measures the same text every frame.
    int LineWidth(const std::string& line, float pixelHeight, bool bold);
    // The line spacing and height of Font(pixelHeight, bold, 0), remembered for good (two numbers a size):
    // a label pulsing in size passes through more sizes than the fonts kept open, and drawing or measuring
    // text already rasterised then needs no font at all. False without a font.
    struct FontMetrics {
        int lineSkip = 0;
        int height = 0;
    };
    bool Metrics(float pixelHeight, bool bold, FontMetrics& out);
    // The lines' textures are made again by `move` (which releases the old one) in `next`, where lines are
    // made from now on.
    void MoveTo(PaintBackend& next, const std::function<BackendTexture(BackendTexture)>& move);
    // Called once a frame: releases what has not been drawn for FORGET_FRAMES frames, and the longest
    // unused beyond IDLE_BYTES of lines and IDLE_FONTS fonts.
    void EndFrame();
    size_t size() const { return lines_.size(); }
    // Texture bytes held by the lines.
    size_t bytes() const { return bytes_; }
    size_t fontCount() const { return fonts_.size(); }
    // Lines rasterised so far (a new one means a new texture).
    uint64_t linesMade() const { return linesMade_; }
    // The textures of the lines rasterised since the last EndFrame.
    const std::vector<BackendTexture>& madeThisFrame() const { return made_; }

    static constexpr uint64_t FORGET_FRAMES = 240;
    static constexpr size_t MAX_LINES = 2048;
    static constexpr size_t IDLE_BYTES = size_t{1} << 20;
    static constexpr size_t IDLE_FONTS = 6;
    static constexpr size_t MAX_WIDTHS = 1024;

  private:
    static int PointSize(float pixelHeight);
    struct Entry {
        Line line;
        uint64_t lastUsed = 0;
    };
    struct OpenFont {
        TTF_Font* font = nullptr;
        uint64_t lastUsed = 0;
    };
    void FindFontFiles();
    void ForgetLines();
    void ForgetFonts();

    PaintBackend* backend_;
    bool ttfReady_ = false;
    bool searched_ = false;
    std::string regularPath_, boldPath_;
    std::map<std::tuple<int, bool, int>, OpenFont> fonts_;
    std::unordered_map<std::string, Entry> lines_;
    std::unordered_map<std::string, int> widths_;  // by point size, weight and text
    std::map<std::pair<int, bool>, FontMetrics> metrics_;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
    uint64_t linesMade_ = 0;
    std::vector<BackendTexture> made_;
};

}  // namespace qv
