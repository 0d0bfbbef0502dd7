#include "platform/sdl_text_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/resources.h"
#include "engine/log.h"

namespace qv {
namespace {

// Line height of DejaVu Sans (ascent + descent) per point at 72 dpi.
constexpr float LINE_HEIGHT_PER_POINT = 1.164f;

std::string FirstExisting(const std::vector<std::string>& paths) {
    std::error_code ec;
    for (const auto& p : paths)
        if (std::filesystem::is_regular_file(p, ec)) return p;
    return {};
}

}  // namespace

SdlTextCache::SdlTextCache(PaintBackend& backend) : backend_(&backend) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error(std::string("Text is off: the font library did not start: ") + TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
    for (auto& [key, e] : lines_) backend_->DestroyTexture(e.line.texture);
    for (auto& [key, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    if (ttfReady_) TTF_Quit();
}

namespace {

std::string& DataFolder() {
    static std::string folder = Resources::DefaultDataRoot();
    return folder;
}

}  // namespace

void SdlTextCache::SetDataFolder(std::string dataRoot) {
    DataFolder() = std::move(dataRoot);
}

void SdlTextCache::FindFontFiles() {
    searched_ = true;
    const std::string data = DataFolder() + "/fonts/";
    const std::vector<std::string> dirs = {data, "/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                                           "/usr/share/fonts/dejavu/", "/usr/share/fonts/dejavu-sans-fonts/"};
    std::vector<std::string> regular, bold;
    for (const auto& d : dirs) {
        regular.push_back(d + "DejaVuSans.ttf");
        bold.push_back(d + "DejaVuSans-Bold.ttf");
    }
    // Other sans faces that most Linux systems carry, in case DejaVu is missing.
    regular.push_back("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    regular.push_back("/usr/share/fonts/truetype/freefont/FreeSans.ttf");
    bold.push_back("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf");
    bold.push_back("/usr/share/fonts/truetype/freefont/FreeSansBold.ttf");
    regularPath_ = FirstExisting(regular);
    boldPath_ = FirstExisting(bold);
    if (regularPath_.empty() && boldPath_.empty())
        Log::Error(
            "No font found (looked for DejaVuSans.ttf in data/fonts and /usr/share/fonts); text is not "
            "drawn. Install fonts-dejavu-core.");
    else if (regularPath_.empty())
        regularPath_ = boldPath_;
    else if (boldPath_.empty())
        Log::Warning("No bold font found; bold text uses " + regularPath_ + " emboldened");
}

int SdlTextCache::PointSize(float pixelHeight) {
    return std::max(1, static_cast<int>(std::lround(pixelHeight / LINE_HEIGHT_PER_POINT)));
}

TTF_Font* SdlTextCache::Font(float pixelHeight, bool bold, int outline) {
    if (!ttfReady_) return nullptr;
    if (!searched_) FindFontFiles();
    const int points = PointSize(pixelHeight);
    auto key = std::make_tuple(points, bold, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    const std::string& path = bold && !boldPath_.empty() ? boldPath_ : regularPath_;
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), points);
    if (font) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (bold && boldPath_.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        if (outline > 0) TTF_SetFontOutline(font, outline);
    } else if (!path.empty()) {
        Log::Error("Font " + path + " did not open: " + TTF_GetError());
    }
    fonts_[key] = {font, frame_};
    return font;
}

const SdlTextCache::Line* SdlTextCache::Get(const std::string& text, float pixelHeight, bool bold,
                                            int outline, SDL_Color color) {
    if (text.empty()) return nullptr;
    // Keyed by the font's whole point size, which is all the rasteriser sees: a label that pulses in size
    // makes a texture for each point size it passes, not one for every frame of the pulse.
    char head[64];
    std::snprintf(head, sizeof head, "%d%c%d:%02x%02x%02x|", PointSize(pixelHeight), bold ? 'b' : 'r',
                  outline, color.r, color.g, color.b);
    std::string key = head + text;
    auto it = lines_.find(key);
    if (it != lines_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.line;
    }
    TTF_Font* font = Font(pixelHeight, bold, outline);
    if (!font) return nullptr;
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!surface) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return nullptr;
    Entry e;
    e.line.width = rgba->w;
    e.line.height = rgba->h;
    e.lastUsed = frame_;
    // Tightly packed rows, as the backends take them.
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    // Drawn texel for pixel at whole pixels: the nearest texel is the exact one.
    e.line.texture = backend_->CreateTexture(e.line.width, e.line.height, pixels.data(), false);
    if (!e.line.texture) return nullptr;
    ++linesMade_;
    made_.push_back(e.line.texture);
    bytes_ += pixels.size();
    return &lines_.emplace(std::move(key), e).first->second.line;
}

int SdlTextCache::LineWidth(const std::string& line, float pixelHeight, bool bold) {
    std::string key = std::to_string(PointSize(pixelHeight)) + (bold ? 'b' : 'r') + line;
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    TTF_Font* font = Font(pixelHeight, bold, 0);
    if (!font) return -1;
    if (line.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) w = 0;
    // A running timer measures a new text every frame: start afresh now and then.
    if (widths_.size() >= MAX_WIDTHS) widths_.clear();
    widths_.emplace(std::move(key), w);
    return w;
}

bool SdlTextCache::Metrics(float pixelHeight, bool bold, FontMetrics& out) {
    const std::pair<int, bool> key{PointSize(pixelHeight), bold};
    if (auto it = metrics_.find(key); it != metrics_.end()) {
        out = it->second;
        return true;
    }
    TTF_Font* font = Font(pixelHeight, bold, 0);
    if (!font) return false;
    out = {TTF_FontLineSkip(font), TTF_FontHeight(font)};
    metrics_.emplace(key, out);
    return true;
}

void SdlTextCache::EndFrame() {
    ++frame_;
    made_.clear();
    ForgetLines();
    ForgetFonts();
}

void SdlTextCache::MoveTo(PaintBackend& next, const std::function<BackendTexture(BackendTexture)>& move) {
    for (auto it = lines_.begin(); it != lines_.end();) {
        it->second.line.texture = move(it->second.line.texture);
        if (it->second.line.texture) {
            ++it;
            continue;
        }
        // A line that did not move is drawn again the next time it is asked for.
        bytes_ -= static_cast<size_t>(it->second.line.width) * it->second.line.height * 4;
        it = lines_.erase(it);
    }
    made_.clear();
    backend_ = &next;
}

// After the frame counter moved on, an age of 1 is a line or font the frame just finished used.
void SdlTextCache::ForgetLines() {
    const bool full = lines_.size() > MAX_LINES;
    std::vector<std::pair<uint64_t, size_t>> idle;  // last use and size of what the last frame did not draw
    size_t idleBytes = 0;
    for (auto it = lines_.begin(); it != lines_.end();) {
        const uint64_t age = frame_ - it->second.lastUsed;
        const size_t size = static_cast<size_t>(it->second.line.width) * it->second.line.height * 4;
        if (age > FORGET_FRAMES || (full && age > 1)) {
            backend_->DestroyTexture(it->second.line.texture);
            bytes_ -= size;
            it = lines_.erase(it);
            continue;
        }
        if (age > 1) {
            idle.emplace_back(it->second.lastUsed, size);
            idleBytes += size;
        }
        ++it;
    }
    if (idleBytes <= IDLE_BYTES) return;
    // The longest unused go first, down to the budget: lines used up to `cut` are released.
    std::sort(idle.begin(), idle.end());
    uint64_t cut = 0;
    for (const auto& [lastUsed, size] : idle) {
        if (idleBytes <= IDLE_BYTES && lastUsed != cut) break;
        idleBytes -= size;
        cut = lastUsed;
    }
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastUsed > 1 && it->second.lastUsed <= cut) {
            backend_->DestroyTexture(it->second.line.texture);
            bytes_ -= static_cast<size_t>(it->second.line.width) * it->second.line.height * 4;
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlTextCache::ForgetFonts() {
    // A font that did not open stays as it is, so the failure is told once.
    auto idleFont = [&](const OpenFont& f) { return f.font && frame_ - f.lastUsed > 1; };
    std::vector<uint64_t> idle;
    for (const auto& [key, f] : fonts_)
        if (idleFont(f)) idle.push_back(f.lastUsed);
    if (idle.empty()) return;
    std::sort(idle.begin(), idle.end());
    // Fonts used up to `cut` are closed: every one past FORGET_FRAMES, and the oldest beyond IDLE_FONTS.
    uint64_t cut = frame_ > FORGET_FRAMES ? frame_ - FORGET_FRAMES - 1 : 0;
    if (idle.size() > IDLE_FONTS) cut = std::max(cut, idle[idle.size() - IDLE_FONTS - 1]);
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (idleFont(it->second) && it->second.lastUsed <= cut) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace qv
