#include "engine/services/url_opener.h"

#include "engine/log.h"

namespace qv {

bool LogUrlOpener::OpenUrl(const std::string& url) {
    Log::Info("Open URL (not opened without a display): " + url);
    return false;  // nothing was opened
}

}  // namespace qv
