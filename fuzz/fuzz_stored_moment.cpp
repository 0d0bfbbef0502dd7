// Stored moments: the decimal ticks of the reward timers, read back and written again.
#include <cstdlib>

#include "fuzz_support.h"
#include "game/core/stored_moment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = qv::fuzz::Text(data, size);
    if (auto utc = qv::StoredMoment::ReadUtc(text)) {
        // What reads must write back as the same instant.
        if (qv::StoredMoment::ReadUtc(qv::StoredMoment::WriteUtc(*utc)) != utc) std::abort();
    }
    if (auto local = qv::StoredMoment::Read(text)) qv::StoredMoment::Write(*local);
    return 0;
}
