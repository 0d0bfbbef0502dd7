/*
 * Loads libcurl at run time and fills a table with the functions the downloads call. Load either
 * completes the table or leaves an error text, and that text alone decides whether Get hands the
 * table out. The outcome is kept for the whole run, so a failed load is not tried again.
 */
#include "services/curl_library.h"

#include <dlfcn.h>

namespace qv {
namespace {

struct Loaded {
    CurlLibrary library;
    std::string error;  // empty when it loaded
};

template <typename F>
bool Find(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    return out != nullptr;
}

Loaded Load() {
    Loaded l;
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        l.error = "the http client (libcurl) is not installed";
        return l;
    }
    CURLcode (*globalInit)(long) = nullptr;
    CurlLibrary& c = l.library;
    if (!Find(handle, "curl_global_init", globalInit) || !Find(handle, "curl_easy_init", c.easyInit) ||
        !Find(handle, "curl_easy_setopt", c.setopt) || !Find(handle, "curl_easy_perform", c.perform) ||
        !Find(handle, "curl_easy_cleanup", c.cleanup) || !Find(handle, "curl_easy_strerror", c.strerror)) {
        l.error = "the http client (libcurl) lacks a function the game needs";
        return l;
    }
    // The global set-up runs here, before a caller can obtain easyInit from the table.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) l.error = "the http client did not start";
    return l;  // the library stays loaded for the rest of the run
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
    // C++ lets one thread initialise a local static while others wait, so concurrent first calls
    // load the library once.
    static const Loaded loaded = Load();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace qv
