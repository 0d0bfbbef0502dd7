// The records kept as JSON text in the saved state: the lucky wheel's rewards and the gift boxes.
#include "engine/prefs/pref_record.h"
#include "fuzz_support.h"
#include "game/rewards/list_gift_data_local.h"
#include "game/rewards/re_ward_spin_daily.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::Quiet();
    const std::string text = qv::fuzz::Text(data, size);
    qv::ReWardSpinDaily wheel;
    if (!qv::RecordFromText(text, wheel, "SpinRaward")) qv::RecordToText(wheel);
    qv::ListGiftDataLocal gifts;
    if (!qv::RecordFromText(text, gifts, "GIFTDATA")) qv::RecordToText(gifts);
    return 0;
}
