/*
 * Hands URLs to SDL for the system to open and logs the outcome; the class stays local, reached
 * through its factory.
 */
#include <SDL.h>

#include "engine/log.h"
#include "engine/services/url_opener.h"

namespace qv {
namespace {

class SdlUrlOpener : public UrlOpener {
  public:
    bool OpenUrl(const std::string& url) override {
        if (url.empty()) return false;
        // Zero means the request was launched, not that a page appeared.
        if (SDL_OpenURL(url.c_str()) != 0) {
            Log::Warning("Cannot open '" + url + "': " + SDL_GetError());
            return false;
        }
        Log::Info("Opened " + url);
        return true;
    }
};

}  // namespace

std::unique_ptr<UrlOpener> CreatePlatformUrlOpener() {
    return std::make_unique<SdlUrlOpener>();
}

}  // namespace qv
