#include "platform/sdl_text_cache.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

SdlTextCache::SdlTextCache(PaintBackend& backend) : backend_(backend) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error(std::string("Text is off: the font library did not start: ") + TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
    for (auto& [key, e] : lines_) backend_.DestroyTexture(e.line.texture);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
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
    if (it != fonts_.end()) return it->second;
    const std::string& path = bold && !boldPath_.empty() ? boldPath_ : regularPath_;
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), points);
    if (font) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (bold && boldPath_.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        if (outline > 0) TTF_SetFontOutline(font, outline);
    } else if (!path.empty()) {
        Log::Error("Font " + path + " did not open: " + TTF_GetError());
    }
    fonts_[key] = font;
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
    e.line.texture = backend_.CreateTexture(e.line.width, e.line.height, pixels.data(), false);
    if (!e.line.texture) return nullptr;
    ++linesMade_;
    made_.push_back(e.line.texture);
    return &lines_.emplace(std::move(key), e).first->second.line;
}

void SdlTextCache::EndFrame() {
    ++frame_;
    made_.clear();
    bool full = lines_.size() > MAX_LINES;
    for (auto it = lines_.begin(); it != lines_.end();) {
        uint64_t age = frame_ - it->second.lastUsed;
        if (age > FORGET_FRAMES || (full && age > 1)) {
            backend_.DestroyTexture(it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace qv
