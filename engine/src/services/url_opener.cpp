/*
 * Builds file URLs from paths, and offers an opener that only logs the address.
 */
#include "engine/services/url_opener.h"

#include "engine/log.h"

namespace qv {

std::string FileUrl(const std::string& absolutePath) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : absolutePath) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += HEX[c >> 4];
            url += HEX[c & 15];
        }
    }
    return url;
}

bool LogUrlOpener::OpenUrl(const std::string& url) {
    Log::Info("Open URL (not opened without a display): " + url);
    return false;  // nothing was opened
}

}  // namespace qv
