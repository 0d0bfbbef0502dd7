/*
 * Hands every caller a reference to one shared mutex.
 */
#include "platform/sdl_subsystems.h"

namespace qv {

std::mutex& SdlSubsystemsLock() {
    // Built once, even when two threads make the first call together.
    static std::mutex lock;
    return lock;
}

}  // namespace qv
