// The game's clip library: every sound library name resolves, so scene files
// can name the game's clips.
#include "game/audio/game_sounds.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/app/game_world.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/audio/silent_backend.hpp"
#include "engine/data/resources.hpp"
#include "engine/platform/preferences.hpp"
#include "game/audio/music_loop.hpp"
#include "game/game_setup.hpp"
#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "game/audio/audio_components.hpp"
#include "game/audio/sound_library.hpp"
#include "game/audio/sound_manager.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;

namespace {

// Clips are looked up by name in a library that is filled afresh for each test, and checked for
// when their samples get made and what those samples are. Finding a clip only hands out a shared
// object; its samples are made later, when something needs them. Tests therefore check Made before
// asking for anything that could trigger the making. Sample content is compared through a hash
// against a table of recorded values, and the last test follows the same rule through a real start
// of the main scene.
class GameSoundsTest : public ::testing::Test {
protected:
    // Runs after the member below is constructed, so the names go into the library that belongs to
    // this test.
    void SetUp() override { game::RegisterGameSounds(); }

    testing_support::ScopedAudioClips clips;
};

TEST_F(GameSoundsTest, EffectsBankNamesAndTheMusicResolveByName) {
    for (const char* name : {"Coin", "Glass_3", "WrongHit", "SFX_Win_3", "SFX_Voice_Carefull"}) {
        AudioClipPtr clip = AudioClips::Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_FALSE(clip->Empty()) << name;
    }
    AudioClipPtr music = AudioClips::Find("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_GT(music->Length(), 5.0f) << "the background loop, not a short effect";
    EXPECT_EQ(AudioClips::Find("NoSuchSound"), nullptr);
    // Compares pointers, so both lookups must return the same clip object.
    EXPECT_EQ(AudioClips::Find("Coin"), AudioClips::Find("Coin")) << "made once, then shared";
}

TEST_F(GameSoundsTest, SceneFilesNameTheGameClips) {
    game::RegisterGameAudioComponents();
    World world;
    // A clip may be written as an object with a "Clip" key or as a bare name, and the list mixes
    // both forms.
    const std::string path = testing_support::WriteTempFile("sounds.json", R"({"objects": [
        {"name": "SoundManager", "components": [{"type": "SoundManager", "_backgroundMusic": {"Clip": "Music"},
         "_coin": "Coin", "_hits": [{"Clip": "Hit_1"}, "Hit_2"]}]}]})");
    EXPECT_TRUE(LoadSceneFile(world, path));
    // "Coins" is one letter away from the registered "Coin", and a near miss is not accepted.
    const std::string refused = testing_support::WriteTempFile("bad_sounds.json", R"({"objects": [
        {"name": "SoundManager", "components": [{"type": "SoundManager", "_coin": "Coins"}]}]})");
    EXPECT_FALSE(LoadSceneFile(world, refused)) << "an unknown clip name refuses the file";
}

// What a clip sounds like on the device: a hash of its 16-bit samples.
std::uint64_t Fingerprint(const AudioClip& clip) {
    // The start value, the multiplier and the byte order all shape the result, so changing any of
    // them invalidates every fingerprint in the table below.
    std::uint64_t hash = 1469598103934665603ull;
    for (std::int16_t sample : clip.ToS16Stereo()) {
        // Made unsigned before splitting, so a negative sample shifts without its sign: -2 becomes
        // 0xfffe, giving 0xfe and then 0xff.
        const auto bits = static_cast<std::uint16_t>(sample);
        for (std::uint16_t byte : {static_cast<std::uint16_t>(bits & 0xffu), static_cast<std::uint16_t>(bits >> 8)}) {
            hash ^= byte;
            // Overflow is intended; unsigned arithmetic wraps modulo 2 to the 64th.
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

TEST_F(GameSoundsTest, ANamedSoundIsMadeOnlyWhenItsSamplesAreNeeded) {
    AudioClipPtr coin = AudioClips::Find("Coin");
    AudioClipPtr music = AudioClips::Find("Music");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(music, nullptr);
    // Checked straight after the lookup, before any length is asked for, since the coin's length
    // would make it.
    EXPECT_FALSE(coin->Made());
    EXPECT_FALSE(music->Made());
    // The music's length comes from a calculation, so it is known without the samples.
    EXPECT_NEAR(music->Length(), game::MusicLoop::Length(), 1e-4f) << "the loop is timed by its bars";
    EXPECT_FALSE(music->Made()) << "timing the music makes nothing";
    EXPECT_GT(coin->Length(), 0.0f);
    EXPECT_TRUE(coin->Made()) << "an effect's length is its samples'";
}

// The samples as they were when every sound was made at start-up.
struct Heard {
    const char* name;
    std::size_t samples;
    std::uint64_t fingerprint;
};
// The start-up test below reads index 1 as "Coin", so new rows belong after it.
constexpr Heard kHeard[] = {
    {"Button", 2646, 0x9fc2359cd3ec99a7ull},
    {"Coin", 20727, 0xd772ba277eac4a2full},
    {"GameOver", 55566, 0xdaf854c1cc8b1c3bull},
    {"Win", 48510, 0x93ce7c3592f79d43ull},
    {"Countdown", 6615, 0x609683e5df712babull},
    {"Cut", 8379, 0xa50bb63fbfb3d477ull},
    {"SFX_Loop_Lightsaber", 44100, 0x293338dfe8e8b57full},
    {"SFX_Voice_Wilhelm", 28665, 0x63ae8d6d38710a8bull},
    {"Music", 423360, 0x7a38d58f286fbf6bull},
};

TEST_F(GameSoundsTest, ASoundMadeWhenFirstNeededSoundsAsItAlwaysHas) {
    for (const Heard& heard : kHeard) {
        AudioClipPtr clip = AudioClips::Find(heard.name);
        ASSERT_NE(clip, nullptr) << heard.name;
        // Asked before the fingerprint reads the samples and again afterwards, so a count that
        // changed once the sound was made would show.
        EXPECT_EQ(clip->SampleCount(), heard.samples) << heard.name;
        EXPECT_EQ(Fingerprint(*clip), heard.fingerprint) << heard.name;
        EXPECT_EQ(clip->SampleCount(), heard.samples) << heard.name << ": the stated length is the made one";
    }
}

TEST_F(GameSoundsTest, AStartThatPlaysNoEffectMakesNoSound) {
    // The main scene saves settings and the player record: into a folder of the test's own.
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    game::RegisterGameComponents();
    ASSERT_TRUE(game::ReadGameLayerNames());
    game::RegisterGameSounds();  // after the clip library was emptied for this test
    // Settings left by an earlier run, such as sound switched off, could change what is heard at
    // the start.
    Preferences::Shared().DeleteAll();
    World world;
    SetUpGameWorld(world);
    // Must be set before LoadMainScene, which gets its scene through this loader.
    world.SetSceneLoader([](World& w, const std::string& p) { return LoadSceneFile(w, p); });
    ASSERT_TRUE(world.LoadMainScene((Resources::AssetsRoot() / "scenes" / "Main.json").string()));
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);

    const SilentBackend* silent = AudioSystem::Of(world).Silent();
    // The pointer is used to read what is audible, so the test stops here without a silent
    // backend.
    ASSERT_NE(silent, nullptr);
    // Guards front() on the next line, which is undefined on an empty list.
    ASSERT_FALSE(silent->Audible().empty());
    EXPECT_EQ(silent->Audible().front().clip, "Music") << "the music plays from the start";
    // Looking the clips up again does not make them, so this check leaves their state alone.
    for (const char* name : {"Music", "Button", "Coin", "GameOver", "Win", "Countdown"})
        EXPECT_FALSE(AudioClips::Find(name)->Made()) << name << " was made, though nothing needed its samples";

    SoundManager::Instance()->PlayCoinSound();
    world.Step(1.0f / 60.0f);
    const AudioClipPtr coin = AudioClips::Find("Coin");
    EXPECT_TRUE(coin->Made()) << "played, so made";
    // Made during play, the coin has the same samples as when a test asks for them directly.
    EXPECT_EQ(Fingerprint(*coin), kHeard[1].fingerprint);
    // Playing one effect makes that effect alone, not the rest of the library.
    EXPECT_FALSE(AudioClips::Find("Win")->Made());
}

}  // namespace
