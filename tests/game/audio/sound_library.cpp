/*
 * Synthesises the game's sounds once for the whole suite, keeps them in one static map and checks
 * them by measuring their samples. Lengths, peaks and end samples are compared with fixed limits,
 * while pitch is estimated from zero crossings in a chosen fraction of a clip, so rising, falling
 * and differing sounds can be told apart without stored reference audio. The map must be filled
 * before a test looks up a clip, which the suite set-up takes care of. The music is made and
 * measured separately, outside that map.
 */
#include "game/audio/sound_library.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/audio/measure.hpp"

namespace game::SoundLibrary {
namespace {

using engine::AudioClip;
using engine::test::ZeroCrossingHzOfPart;

// Every sound bank name, as the catalogue spells them (typos included).
const char* const kSoundBank[] = {
    "SFX_Cardboard", "SFX_GenericBallBounce", "SFX_Ice_Break", "SFX_Ice_Freeze", "SFX_Loop_Lightsaber",
    "SFX_Map_Open", "SFX_PingPongBall", "SFX_Potion_Drink", "SFX_Powerup_1", "SFX_Powerup_2", "SFX_Powerup_3",
    "SFX_WaterDrop", "SFX_CarHorns", "SFX_Chests", "SFX_Coins", "SFX_Crunches", "SFX_Crystals", "SFX_Explosions",
    "SFX_Explosions_Small", "SFX_Fireworks", "SFX_Footsteps", "SFX_FootstepsSnow", "SFX_Glass_Impacts",
    "SFX_Gunshots", "SFX_Hits", "SFX_LittleDogBark", "SFX_SleighBells", "SFX_Whooshes",
    "SFX_8Bit_1", "SFX_8Bit_2", "SFX_Alert_1", "SFX_Alert_2", "SFX_Click_1", "SFX_Click_2", "SFX_Click_3",
    "SFX_FuturisticBip_1", "SFX_FuturisticBip_2", "SFX_FuturisticBip_3", "SFX_FuturisticBip_4",
    "SFX_Interface_Special_1", "SFX_Interface_Special_2", "SFX_Interface_Special_3", "SFX_Interface_Special_4",
    "SFX_Interface_Special_5", "SFX_Lose_1", "SFX_Lose_2", "SFX_Lose_3", "SFX_Lose_4", "SFX_Pop",
    "SFX_Star_Collect", "SFX_Win_1", "SFX_Win_2", "SFX_Win_3", "SFX_Win_4", "SFX_Win_5", "SFX_Win_6",
    "SFX_CachRegisters", "SFX_ItemPruchases",
    "SFX_Voice_Alert", "SFX_Voice_Attack", "SFX_Voice_BehindYou", "SFX_Voice_BetterLuckNextTime",
    "SFX_Voice_Boss", "SFX_Voice_ByeBye", "SFX_Voice_CantDoThat", "SFX_Voice_Carefull",
    "SFX_Voice_Congratulations", "SFX_Voice_CryingGirl", "SFX_Voice_Issou", "SFX_Voice_Wilhelm",
};

// The sound manager's effects, including every take of its picked-at-random lists.
const char* const kManagerSounds[] = {
    "Button", "Coin", "GameOver", "Win", "Rewarded", "Countdown", "Teleport", "Death",
    "Glass_1", "Glass_2", "Glass_3", "Camera", "Warning", "Footstep_1", "Footstep_2", "Footstep_3", "Footstep_4",
    "Hit_1", "Hit_2", "Hit_3", "Dizzy", "Wear", "Cut", "WrongHit", "Tap", "Switch",
};

// Synthesising everything takes a moment in a sanitised debug build, so the
// suite makes each clip once and the tests share them.
class SoundLibraryTest : public testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite, even when a filter picks a
    // single test. A name that yields no clip is still stored, as a null pointer, so the tests can
    // report it by name.
    static void SetUpTestSuite() {
        for (const std::string& name : SoundNames()) Clips()[name] = MakeSound(name);
    }
    // The static lives inside the function, so it is built on first use and not in an unspecified
    // order among other globals. The tests share this map, so they must read it and leave its
    // entries alone.
    static std::map<std::string, std::shared_ptr<const AudioClip>>& Clips() {
        static std::map<std::string, std::shared_ptr<const AudioClip>> clips;
        return clips;
    }
    static const AudioClip& Clip(const std::string& name) {
        // Uses at() and not operator[]: a misspelt name throws and fails the test, where
        // operator[] would quietly add a null entry that later tests would see.
        const auto& clip = Clips().at(name);
        EXPECT_NE(clip, nullptr) << name;
        return *clip;
    }
};

TEST_F(SoundLibraryTest, KnowsEverySoundTheGameAndTheSoundBankName) {
    const auto& names = SoundNames();
    const std::set<std::string> known(names.begin(), names.end());
    // The set drops repeats, so equal sizes mean the list has none. With that settled, the total
    // count plus the two membership loops below leave no room for an extra or a forgotten name: a
    // new sound has to be added to one of the tables too.
    EXPECT_EQ(known.size(), names.size()) << "a name is listed twice";
    EXPECT_EQ(names.size(), std::size(kSoundBank) + std::size(kManagerSounds));
    for (const char* name : kSoundBank) EXPECT_TRUE(known.contains(name)) << name;
    for (const char* name : kManagerSounds) EXPECT_TRUE(known.contains(name)) << name;
}

TEST_F(SoundLibraryTest, EveryNameYieldsAShortCleanClip) {
    for (const std::string& name : SoundNames()) {
        SCOPED_TRACE(name);
        // Reads the map directly, so that the ASSERT can end the test on a null clip before the
        // lines below dereference it.
        const auto& clip = Clips().at(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->SampleRate(), AudioClip::kDefaultSampleRate);
        EXPECT_GE(clip->Length(), 0.05f);
        EXPECT_LE(clip->Length(), 1.5f);
        // The lower bound catches a clip that is the right length but nearly silent; the upper one
        // keeps samples within full scale, so playing one clip at volume 1 does not clip.
        EXPECT_GT(clip->Peak(), 0.1f);
        EXPECT_LE(clip->Peak(), 1.0f);
        // Checked on its own because comparisons with NaN are false, so a peak value need not
        // reveal one.
        EXPECT_TRUE(engine::test::AllFinite(clip->Samples()));
        // Loops are left out: they have to carry sound through the seam, and two silent ends would
        // be heard as a gap on each pass.
        if (!IsLoop(name)) {
            // Effects start and end on silence, so starting or cutting one off never clicks.
            EXPECT_EQ(clip->Samples().front(), 0.0f);
            EXPECT_EQ(clip->Samples().back(), 0.0f);
        }
    }
}

TEST_F(SoundLibraryTest, UnknownNamesGiveNothing) {
    // Near misses of real names: one past the last take (six wins, four footsteps), a lower-case
    // spelling, and the corrected form of "Carefull". Lookup must match exactly, with no fallback
    // to a similar sound.
    for (const char* name : {"", "SFX_Win_7", "coin", "SFX_Voice_Careful", "Footstep_5"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MakeSound(name), nullptr);
        EXPECT_FALSE(IsLoop(name));
    }
}

TEST_F(SoundLibraryTest, TheSameNameAlwaysGivesTheSameSamples) {
    for (const std::string& name : SoundNames()) {
        SCOPED_TRACE(name);
        // Made a second time and compared with the suite's copy. The comparison is exact, float by
        // float, so any noise in a sound has to restart the same way for its name, whatever was
        // synthesised in between.
        const auto again = MakeSound(name);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->Samples() == Clip(name).Samples());
    }
}

TEST_F(SoundLibraryTest, TakesOfOneSoundDifferFromEachOther) {
    // The sound manager picks one take at random; identical takes would make that pointless.
    const std::vector<std::vector<std::string>> families = {
        {"Glass_1", "Glass_2", "Glass_3"},
        {"Footstep_1", "Footstep_2", "Footstep_3", "Footstep_4"},
        {"Hit_1", "Hit_2", "Hit_3"},
        {"SFX_Win_1", "SFX_Win_2", "SFX_Win_3", "SFX_Win_4", "SFX_Win_5", "SFX_Win_6"},
        {"SFX_Lose_1", "SFX_Lose_2", "SFX_Lose_3", "SFX_Lose_4"},
        {"SFX_Click_1", "SFX_Click_2", "SFX_Click_3"},
    };
    for (const auto& family : families) {
        for (std::size_t a = 0; a < family.size(); ++a) {
            // Starting at a + 1 compares each pair once and never a clip with itself; the six wins
            // give 15 pairs.
            for (std::size_t b = a + 1; b < family.size(); ++b) {
                EXPECT_FALSE(Clip(family[a]).Samples() == Clip(family[b]).Samples()) << family[a] << " vs " << family[b];
            }
        }
    }
}

TEST_F(SoundLibraryTest, WinsRiseAndLossesFall) {
    const int rate = AudioClip::kDefaultSampleRate;
    for (const char* name : {"Win", "SFX_Win_1", "SFX_Win_2", "SFX_Win_3", "SFX_Win_4", "SFX_Win_5", "SFX_Win_6"}) {
        SCOPED_TRACE(name);
        const auto& samples = Clip(name).Samples();
        // Compares the first quarter of the clip with the last. The factor demands a clear rise: a
        // start measured at 400 Hz needs an end above 520 Hz.
        EXPECT_LT(ZeroCrossingHzOfPart(samples, 0.0, 0.25, rate) * 1.3, ZeroCrossingHzOfPart(samples, 0.75, 1.0, rate));
    }
    for (const char* name : {"GameOver", "SFX_Lose_1", "SFX_Lose_2", "SFX_Lose_3", "SFX_Lose_4"}) {
        SCOPED_TRACE(name);
        const auto& samples = Clip(name).Samples();
        // The margin is smaller for a fall: with an end at 400 Hz the start has to be above 440
        // Hz.
        EXPECT_GT(ZeroCrossingHzOfPart(samples, 0.0, 0.25, rate), ZeroCrossingHzOfPart(samples, 0.75, 1.0, rate) * 1.1);
    }
}

TEST_F(SoundLibraryTest, ClicksAreShortAndBigExplosionsOutlastSmallOnes) {
    // Together with the general minimum of 0.05 s, this leaves clicks a window of 0.05 to 0.1 s.
    for (const char* name : {"Button", "SFX_Click_1", "SFX_Click_2", "SFX_Click_3"}) {
        EXPECT_LE(Clip(name).Length(), 0.1f) << name;
    }
    EXPECT_GT(Clip("SFX_Explosions").Length(), Clip("SFX_Explosions_Small").Length());
}

// The puzzle's answers and the switches' latch are heard many times a minute: each is
// short, the ticks shorter than a tenth of a second and quieter than what they answer,
// and no two sound alike (they differ in length or in pitch).
TEST_F(SoundLibraryTest, ThePuzzlesAnswersAreShortAndTellApart) {
    const int rate = AudioClip::kDefaultSampleRate;
    EXPECT_LE(Clip("Tap").Length(), 0.1f);
    EXPECT_LE(Clip("Switch").Length(), 0.1f);
    EXPECT_LE(Clip("Cut").Length(), 0.3f);
    EXPECT_LE(Clip("WrongHit").Length(), 0.4f);
    EXPECT_LT(Clip("Tap").Peak(), Clip("Cut").Peak()) << "a tap is lighter than the cut it leads to";
    const char* const answers[] = {"Tap", "Cut", "WrongHit", "Switch", "Button"};
    for (std::size_t a = 0; a < std::size(answers); ++a) {
        for (std::size_t b = a + 1; b < std::size(answers); ++b) {
            const AudioClip& one = Clip(answers[a]);
            const AudioClip& other = Clip(answers[b]);
            // Measured over the whole clip, so this is an average pitch; a glide and a steady tone
            // can share it, in which case their lengths have to differ.
            const double pitchOne = ZeroCrossingHzOfPart(one.Samples(), 0.0, 1.0, rate);
            const double pitchOther = ZeroCrossingHzOfPart(other.Samples(), 0.0, 1.0, rate);
            const bool lengthsDiffer = std::fabs(one.Length() - other.Length()) > 0.02f;
            const bool pitchesDiffer = std::max(pitchOne, pitchOther) > 1.2 * std::min(pitchOne, pitchOther);
            // One clear difference is enough. Clips of 0.08 s and 0.09 s count as equally long, so
            // 500 Hz against 550 Hz would fail (ratio 1.1) and 500 Hz against 620 Hz would pass
            // (1.24).
            EXPECT_TRUE(lengthsDiffer || pitchesDiffer) << answers[a] << " sounds like " << answers[b];
        }
    }
    // The turn back falls, as a miss does.
    const auto& bump = Clip("WrongHit").Samples();
    // The windows skip the middle and the last tenth, which runs into the silent end that clips
    // other than loops must have. Here any fall will do, without a margin.
    EXPECT_GT(ZeroCrossingHzOfPart(bump, 0.0, 0.3, rate), ZeroCrossingHzOfPart(bump, 0.5, 0.9, rate));
}

TEST_F(SoundLibraryTest, TheLightsaberLoopRunsOnWithoutASeam) {
    EXPECT_TRUE(IsLoop("SFX_Loop_Lightsaber"));
    EXPECT_FALSE(IsLoop("Win"));
    const auto& hum = Clip("SFX_Loop_Lightsaber").Samples();
    // When the loop wraps, the last sample is followed by the first, so this difference is the
    // step heard at the seam.
    const float seam = std::fabs(hum.front() - hum.back());
    EXPECT_LE(seam, engine::test::LargestStep(hum));
    // An absolute cap as well, since a clip with large steps inside would let an equally large
    // seam pass the relative check.
    EXPECT_LT(seam, 0.02f);
    EXPECT_GT(std::fabs(hum.back()), 0.0f);  // it really hums through the seam, rather than fading out
}

// A plain TEST, as it needs none of the fixture's clips and can run without synthesising them.
TEST(SoundLibraryMusicTest, IsAGentleLoopWithoutASeam) {
    const auto music = MakeMusic();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Name(), kMusicName);
    EXPECT_GE(music->Length(), 8.0f);
    EXPECT_LE(music->Length(), 16.0f);
    EXPECT_GT(music->Peak(), 0.1f);
    EXPECT_LE(music->Peak(), 1.0f);
    const auto& samples = music->Samples();
    ASSERT_TRUE(engine::test::AllFinite(samples));
    // The tune plays on through the seam: both ends carry sound...
    EXPECT_GT(engine::test::RmsOfPart(samples, 0.0, 0.02), 0.02);
    // The windows are fractions of the length: for a 10 s tune, 0.02 is the first or last 0.2 s. A
    // fade-in or fade-out at the seam would pull the level below the limit.
    EXPECT_GT(engine::test::RmsOfPart(samples, 0.98, 1.0), 0.02);
    // ...and the step from the last sample back to the first is no bigger than any inside the loop.
    const float seam = std::fabs(samples.front() - samples.back());
    EXPECT_LE(seam, engine::test::LargestStep(samples));
    EXPECT_LT(seam, 0.01f);
    // A second synthesis must match sample for sample. `samples` refers into `music`, which stays
    // alive to the end of the test.
    EXPECT_TRUE(MakeMusic()->Samples() == samples);
}

}  // namespace
}  // namespace game::SoundLibrary
