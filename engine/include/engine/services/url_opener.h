// Opening a web or store page in the device's browser or store app. The game plugs one into the engine as a
// system (Engine::GetSystem<UrlOpener>()); without one, nothing opens.
//
// The address is handed to the platform as one argument, never through a shell, so no part of it can run
// as a command.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"

namespace qv {

class UrlOpener : public EngineSystem {
  public:
    // True when the platform accepted the address.
    virtual bool OpenUrl(const std::string& url) = 0;
};

// The file:// address of an absolute path, every byte outside the unreserved characters and "/"
// percent-encoded (spaces, "#", "?" and non-ASCII names stay part of the path).
std::string FileUrl(const std::string& absolutePath);

// The platform's opener (SDL_OpenURL: the desktop's URL handler).
std::unique_ptr<UrlOpener> CreatePlatformUrlOpener();

// For runs without a display: logs the address instead of starting a browser nobody would see, and says
// that nothing opened.
class LogUrlOpener : public UrlOpener {
  public:
    bool OpenUrl(const std::string& url) override;
};

}  // namespace qv
