// Every key of the saved player state, with the value a read falls back to when the key is absent.
//
// Texts are the stored names and must never change: a renamed key reads as its default on every existing
// profile. Keys that carry meaning by their presence alone are written with PRESENT (or, for KEYRATE, the
// text KEYRATE_VALUE), tested with HasKey and removed with DeleteKey.
#pragma once

#include <string>
#include <string_view>

namespace qv {

struct PrefKeys {
    // Progress and money (integers).
    static constexpr std::string_view MAP = "map";                          // highest map unlocked, 1..81
    static constexpr std::string_view START_GAME_COUNT = "StartGameCount";  // game starts
    static constexpr std::string_view COIN = "coin";                        // coin balance
    static constexpr std::string_view SPIN = "Spin";                        // lucky-wheel spins held
    static constexpr int MAP_DEFAULT = 1;
    static constexpr int START_GAME_COUNT_DEFAULT = 0;
    static constexpr int COIN_DEFAULT = 0;
    static constexpr int SPIN_DEFAULT = 0;

    // Per map: followed by the map number (see StarAtMapKey, BestTimeAtMapKey).
    static constexpr std::string_view STAR_AT_MAP = "Star At Map";            // integer 0..3
    static constexpr std::string_view BEST_TIME_AT_MAP = "Best Time At Map";  // float, seconds
    static constexpr int STAR_AT_MAP_DEFAULT = 0;
    static constexpr float BEST_TIME_AT_MAP_DEFAULT = 9999.0f;

    // Day of the last free-coin claim as a yyyymmdd stamp (older profiles: a day of the month, 1..31);
    // absent: never claimed.
    static constexpr std::string_view FREE_COIN = "FreeCoin";
    // Presence, holding KEYRATE_VALUE: the player went to rate the game.
    static constexpr std::string_view KEYRATE = "keyrate";
    static constexpr std::string_view KEYRATE_VALUE = "keyrate";

    // Settings, presence: music muted, sound effects muted, vibration on.
    static constexpr std::string_view MUSIC = "MUSIC";
    static constexpr std::string_view SOUND = "SOUND";
    static constexpr std::string_view VIBRATION = "VIBRATION";

    // Skins (integer skin ids). TRYSKIN of 0 or more is the skin ridden on trial and wins over CURENTSKIN.
    static constexpr std::string_view CURENTSKIN = "CURENTSKIN";
    static constexpr std::string_view TRYSKIN = "TRYSKIN";
    static constexpr int CURENTSKIN_DEFAULT = 0;
    static constexpr int TRYSKIN_DEFAULT = -1;
    // Per skin, presence: followed by the skin id (see KeySkinKey, KeyTrySkinKey).
    static constexpr std::string_view KEYSKIN = "KEYSKIN";        // owned; never deleted
    static constexpr std::string_view KEYTRYSKIN = "KEYTRYSKIN";  // on trial

    // Presence: the player has had the first ride's lessons.
    static constexpr std::string_view TUTORIAL_DONE = "TUTORIAL_DONE";
    // Presence: the ghost of the best run is switched off.
    static constexpr std::string_view GHOSTS_OFF = "GHOSTS_OFF";

    // Day of the last daily bonus as a yyyymmdd stamp (older profiles: a day of the month, 1..31).
    static constexpr std::string_view DAILY_BONUS = "DAILY_BONUS";
    static constexpr int DAILY_BONUS_DEFAULT = -1;

    // Reward features. Records are JSON texts of ReWardSpinDaily and ListGiftDataLocal; moments are
    // StoredMoment texts. Absent: a new table or set of gifts is drawn, a free spin is available, the gift
    // badge shows.
    static constexpr std::string_view SPIN_RAWARD = "SpinRaward";
    static constexpr std::string_view LASTTIMESPINFREE = "LASTTIMESPINFREE";
    static constexpr std::string_view GIFTDATA = "GIFTDATA";
    static constexpr std::string_view LASTTIMENOTIGIFT = "LASTTIMENOTIGIFT";
    // The lucky-wheel reward drawn by a spin under way (a RewardData record), paid when the wheel stops or,
    // after a quit during the spin, at the next start; absent once paid.
    static constexpr std::string_view SPIN_RAWARD_PENDING = "SpinRawardPending";

    // The value written under a presence key.
    static constexpr int PRESENT = 1;

    // Composed keys: the prefix immediately followed by the number in decimal, no leading zeros
    // (StarAtMapKey(12) is "Star At Map12").
    static std::string StarAtMapKey(int map);
    static std::string BestTimeAtMapKey(int map);
    static std::string KeySkinKey(int skinId);
    static std::string KeyTrySkinKey(int skinId);
};

}  // namespace qv
