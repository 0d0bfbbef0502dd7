#include "platform/gl_library_loader.h"

#include <SDL.h>

namespace qv {

GlLibraryLoader::GlLibraryLoader() {
    thread_ = std::thread([this] {
        loaded_ = SDL_GL_LoadLibrary(nullptr) == 0;
        // SDL keeps its error text per thread: read here, where the load failed.
        if (!loaded_) error_ = SDL_GetError();
    });
}

GlLibraryLoader::~GlLibraryLoader() {
    if (thread_.joinable()) thread_.join();
}

bool GlLibraryLoader::Wait(std::string& error) {
    if (thread_.joinable()) thread_.join();
    if (!loaded_) error = error_;
    return loaded_;
}

}  // namespace qv
