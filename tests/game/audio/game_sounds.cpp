// The game's clip library: every sound library name resolves, so scene files
// can name the game's clips.
#include "game/audio/game_sounds.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_clips.hpp"
#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "game/audio/audio_components.hpp"
#include "game/audio/sound_library.hpp"
#include "game/audio/sound_manager.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;

namespace {

class GameSoundsTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(AudioClips::Find("Coin"), AudioClips::Find("Coin")) << "made once, then shared";
}

TEST_F(GameSoundsTest, SceneFilesNameTheGameClips) {
    game::RegisterGameAudioComponents();
    World world;
    const std::string path = testing_support::WriteTempFile("sounds.json", R"({"objects": [
        {"name": "SoundManager", "components": [{"type": "SoundManager", "_backgroundMusic": {"Clip": "Music"},
         "_coin": "Coin", "_hits": [{"Clip": "Hit_1"}, "Hit_2"]}]}]})");
    EXPECT_TRUE(LoadSceneFile(world, path));
    const std::string refused = testing_support::WriteTempFile("bad_sounds.json", R"({"objects": [
        {"name": "SoundManager", "components": [{"type": "SoundManager", "_coin": "Coins"}]}]})");
    EXPECT_FALSE(LoadSceneFile(world, refused)) << "an unknown clip name refuses the file";
}

}  // namespace
