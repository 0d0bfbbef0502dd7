// SDL's subsystems are started and stopped under one lock. The window's video system starts on a thread of
// its own while the audio device opens on another, and SDL counts the users of each subsystem (and of the
// event queue they share) without a lock of its own.
#pragma once

#include <mutex>

namespace qv {

std::mutex& SdlSubsystemsLock();

}  // namespace qv
