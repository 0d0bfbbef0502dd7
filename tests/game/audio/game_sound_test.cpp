// What the game sounds like, heard from the mixed sound of a headless run (as --record-audio keeps it): the
// real Home scene, its screens pressed through the input layer, one short ride.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "game/core/gameplay_manager.h"
#include "game/home_game_fixture.h"
#include "game/pilot/screen_buttons.h"

namespace qv {
namespace {

class GameSoundTest : public HomeGameFixture {
  protected:
    void SetUp() override { StartGame({.highestMap = 3, .recordAudio = true}); }
    void TearDown() override {
        // To listen to what the test heard: QV_RECORDING_DIR=/tmp/sound quorvane_tests --gtest_filter=...
        if (const char* dir = std::getenv("QV_RECORDING_DIR")) {
            std::string error;
            const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            EXPECT_TRUE(audio().SaveRecording(std::string(dir) + "/" + name + ".wav", error)) << error;
        }
    }

    AudioSystem& audio() { return *AudioSystem::Of(game->engine()); }
    const std::vector<float>& mix() { return *audio().recording(); }
    int rate() { return audio().mixer().sampleRate(); }
    // Seconds of sound recorded so far.
    double Now() { return static_cast<double>(mix().size()) / 2.0 / rate(); }
    size_t Frame(double seconds) {
        return std::min(mix().size() / 2, static_cast<size_t>(std::max(0.0, seconds) * rate()));
    }

    double Rms(double from, double to) {
        double sum = 0.0;
        const size_t a = Frame(from), b = Frame(to);
        for (size_t i = 2 * a; i < 2 * b; ++i) sum += mix()[i] * mix()[i];
        return b > a ? std::sqrt(sum / (2.0 * (b - a))) : 0.0;
    }
    float Peak(double from, double to) {
        float peak = 0.0f;
        for (size_t i = 2 * Frame(from); i < 2 * Frame(to); ++i) peak = std::max(peak, std::fabs(mix()[i]));
        return peak;
    }
    float Gain(const char* group) {
        AudioMixer& mixer = audio().mixer();
        return mixer.GroupGain(mixer.FindGroup(group));
    }

    // The engine's firing frequency in a stretch of the mix, from the autocorrelation of its low end: the
    // repeat (between 5 and 200 Hz) at which the sound matches itself.
    double Pitch(double from, double to) {
        // The low end only: a two-pole low-pass at 250 Hz over the left channel.
        const size_t a = Frame(from), b = Frame(to);
        std::vector<double> low;
        const double k = 1.0 - std::exp(-2.0 * 3.14159265 * 250.0 / rate());
        double y1 = 0.0, y2 = 0.0;
        for (size_t i = a; i < b; ++i) {
            y1 += k * (mix()[2 * i] - y1);
            y2 += k * (y1 - y2);
            low.push_back(y2);
        }
        const int minLag = rate() / 200, maxLag = std::min<int>(rate() / 5, static_cast<int>(low.size()) / 2);
        std::vector<double> score(maxLag + 2, 0.0);
        double top = 0.0;
        for (int lag = minLag; lag <= maxLag + 1; ++lag) {
            double num = 0.0, den = 0.0;
            for (size_t i = 0; i + lag < low.size(); i += 2) {
                num += low[i] * low[i + lag];
                den += low[i] * low[i] + low[i + lag] * low[i + lag];
            }
            score[lag] = den > 0.0 ? 2.0 * num / den : 0.0;
            top = std::max(top, score[lag]);
        }
        // The shortest period that matches nearly as well as the best: whole multiples of it (and the
        // engine's slower half-order lope) match too, and must not be taken for the note.
        int best = 0;
        for (int lag = minLag + 1; lag <= maxLag && best == 0; ++lag)
            if (score[lag] >= 0.8 * top && score[lag] >= score[lag - 1] && score[lag] >= score[lag + 1])
                best = lag;
        return best > 0 ? static_cast<double>(rate()) / best : 0.0;
    }
};

TEST_F(GameSoundTest, MusicClicksEngineAndSettingsAsAPlayerHearsThem) {
    // Home: its own music, full.
    game->Seconds(1.0);
    EXPECT_GT(Rms(Now() - 0.8, Now()), 0.03) << "music on the home screen";
    EXPECT_GT(Gain("MusicHome"), 0.9f);
    EXPECT_EQ(Gain("MusicRide"), 0.0f);

    // Into a ride (past the day's bonus, which a new profile is shown first): the ride's music takes over
    // through the snapshots.
    if (FindButton(PressableButtons(game->engine()), "Daily Bonus/Panel/Close"))
        Click("Daily Bonus/Panel/Close");
    game->Seconds(0.3);
    Click("Home Screen/Content/Play");
    game->Seconds(0.3);
    Click("Map Screen/Play");
    ASSERT_TRUE(game->UntilUncovered());
    ASSERT_TRUE(game->UntilRiding());
    game->Seconds(0.5);
    ASSERT_TRUE(game->gameplay().IsPlayingMap());
    EXPECT_EQ(Gain("MusicHome"), 0.0f);
    EXPECT_GT(Gain("MusicRide"), 0.3f);
    EXPECT_GT(Rms(Now() - 0.8, Now()), 0.01) << "music in the ride";

    // Pause, music off: the music is gone at once, and a button's click stands out of what is left.
    game->Tap(Key::Escape);
    game->Seconds(1.2);
    Click("Pause Screen/Panel/Settings/Music/Button");
    EXPECT_EQ(Gain("Music"), 0.0f) << "off is silence";
    game->Seconds(0.5);
    const double quiet = Peak(Now() - 0.4, Now());
    const double pressed = Now();
    Click("Pause Screen/Panel/Settings/Vibration/Button");
    game->Seconds(0.1);
    EXPECT_GT(Peak(pressed, Now()), 4.0 * quiet + 0.05) << "the click of a press";
    Click("Pause Screen/Panel/Resume");

    // Idling, then gas held: the engine's note climbs as the engine speeds up.
    game->Seconds(0.6);
    const double idle = Pitch(Now() - 0.4, Now());
    game->input().KeyDown(Key::Up);
    game->Seconds(2.6);
    const double revving = Pitch(Now() - 0.4, Now());
    game->input().KeyUp(Key::Up);
    // A twin at its 900 rpm idle fires 15 times a second; 2.6 s of gas take it to about 3500 rpm (58 Hz).
    EXPECT_NEAR(idle, 15.0, 1.5);
    EXPECT_GT(revving, 3.0 * idle) << "engine note idling " << idle << " Hz, after 2.6 s of gas " << revving
                                   << " Hz";

    // Sound off too: nothing at all comes out, not even faintly.
    game->Tap(Key::Escape);
    game->Seconds(0.3);
    Click("Pause Screen/Panel/Settings/Sound/Button");
    Click("Pause Screen/Panel/Resume");
    game->Seconds(0.5);
    EXPECT_EQ(Peak(Now() - 0.4, Now()), 0.0f);
}

}  // namespace
}  // namespace qv
