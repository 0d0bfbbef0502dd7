/*
 * Checks how the wheel table and the gift list turn into JSON text and come back through a
 * PreferenceStore. Two builders supply fixed values, which one test compares with the exact text
 * and the store tests use as the expected result. The store tests each work in a fresh temporary
 * directory while a log sink gathers error lines. Reading has three outcomes here, Read, Malformed
 * and Absent, and the bad texts are planted as plain strings under the gift key so that the reader
 * meets them as it would meet a saved value.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/prefs/pref_record.h"
#include "engine/prefs/preference_store.h"
#include "game/core/pref_keys.h"
#include "game/rewards/list_gift_data_local.h"
#include "game/rewards/re_ward_spin_daily.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The second slot has a different value in each member, so a swapped pair would show in the text.
ReWardSpinDaily WheelTable() {
    ReWardSpinDaily t;
    t.listRewardData = {{RewardType::Coin, SkinType::CoinSkin, 500, 10.0f},
                        {RewardType::Skin, SkinType::RescuaSkin, 7, 0.5f}};
    return t;
}

// The two entries differ in every member and hold their booleans in opposite states, so swapped
// flags cannot pass unnoticed.
ListGiftDataLocal Gifts() {
    ListGiftDataLocal g;
    g.listGiftDataLocal = {{TypeOfSkin::PremiumSkin, 3, 0, 6, false, true},
                           {TypeOfSkin::CoinSkin, 12, 1, 255, true, false}};
    g.countVideo = 5;
    return g;
}

// Member names, their order, enumerations as numbers and booleans as true/false are the saved form.
TEST(SavedRecords, WrittenInTheSavedMemberOrder) {
    EXPECT_EQ(RecordToText(WheelTable()),
              R"({"listRewardData":[{"rewardType":0,"skinType":0,"number":500,"rate":10.0},)"
              R"({"rewardType":1,"skinType":2,"number":7,"rate":0.5}]})");
    EXPECT_EQ(RecordToText(Gifts()),
              R"({"listGiftDataLocal":[{"typeOfSkin":0,"idSkin":3,"idGift":0,"numberVideoUnlock":6,)"
              R"("isUnlock":false,"isView":true},{"typeOfSkin":1,"idSkin":12,"idGift":1,)"
              R"("numberVideoUnlock":255,"isUnlock":true,"isView":false}],"countVideo":5})");
}

class SavedRecordsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("qv-records-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Log::SetStderr(false);
        // The sink holds `this`, so it must be removed before the fixture dies. Lines of other
        // levels are dropped and do not disturb the count of errors.
        sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        Log::SetStderr(true);
        fs::remove_all(dir);
    }
    fs::path dir;
    int sink = 0;
    std::vector<std::string> errors;
};

TEST_F(SavedRecordsStoreTest, RoundTripThroughTheStore) {
    {
        // The inner scope ends this store before the next one opens the same directory, so the
        // values read below must come from what Save wrote.
        PreferenceStore store(dir.string());
        WriteRecord(store, PrefKeys::SPIN_RAWARD, WheelTable());
        WriteRecord(store, PrefKeys::GIFTDATA, Gifts());
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(dir.string());
    ReWardSpinDaily wheel;
    ListGiftDataLocal gifts;
    ASSERT_EQ(ReadRecord(store, PrefKeys::SPIN_RAWARD, wheel), RecordRead::Read);
    ASSERT_EQ(ReadRecord(store, PrefKeys::GIFTDATA, gifts), RecordRead::Read);
    EXPECT_EQ(RecordToText(wheel), RecordToText(WheelTable()));
    EXPECT_EQ(RecordToText(gifts), RecordToText(Gifts()));
    ASSERT_EQ(wheel.listRewardData.size(), 2u);
    // Comparing texts alone would miss a value that is lost on both sides, so a few members are
    // checked directly.
    EXPECT_EQ(wheel.listRewardData[1].skinType, SkinType::RescuaSkin);
    EXPECT_EQ(gifts.listGiftDataLocal[1].numberVideoUnlock, 255);
    EXPECT_TRUE(errors.empty());
}

// A bad text is reported with the file, the key and the place, and the caller's table stays as it was.
TEST_F(SavedRecordsStoreTest, MalformedRecordsLeaveTheValueUntouched) {
    struct Case {
        const char* text;
        const char* place;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"listGiftDataLocal":[{"idSkin":3}], "countVideo":)", "", "invalid JSON at line 1"},
        {R"([1, 2])", "", "expected an object"},
        {R"({"listGiftDataLocal":[{"isView":1}]})", "/listGiftDataLocal/0/isView", "expected true or false"},
        {R"({"listGiftDataLocal":[{"idSkin":3},{"idSkin":"4"}]})", "/listGiftDataLocal/1/idSkin",
         "expected an integer"},
        {R"({"listGiftDataLocal":[],"countVideo":300})", "/countVideo", "out of range"},
        {R"({"listGiftDataLocal":[],"countVideo":-1})", "/countVideo", "out of range"},
    };
    PreferenceStore store(dir.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        errors.clear();
        store.SetString(PrefKeys::GIFTDATA, c.text);
        // Starts filled, not empty: in the fourth case the first entry is valid, and a reader that
        // stored it before meeting the bad one would change this value.
        ListGiftDataLocal gifts = Gifts();
        EXPECT_EQ(ReadRecord(store, PrefKeys::GIFTDATA, gifts), RecordRead::Malformed);
        EXPECT_EQ(RecordToText(gifts), RecordToText(Gifts()));
        ASSERT_EQ(errors.size(), 1u);
        const std::string& line = errors[0];
        EXPECT_NE(line.find(store.path() + " key \"GIFTDATA\""), std::string::npos) << line;
        // An empty place is found in any line, so for the first two cases only the problem text
        // counts.
        EXPECT_NE(line.find(c.place), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    }
    // A missing key is a different outcome from a bad text.
    store.DeleteKey(PrefKeys::GIFTDATA);
    ListGiftDataLocal gifts;
    EXPECT_EQ(ReadRecord(store, PrefKeys::GIFTDATA, gifts), RecordRead::Absent);
}

}  // namespace
}  // namespace qv
