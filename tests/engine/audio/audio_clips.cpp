// AudioClips: the library scene files take their clips from by name.
#include "engine/audio/audio_clips.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/scoped_state.hpp"

namespace engine {
namespace {

// Register, SetMaker and Find are static calls, so what one test sets is shared state; the scoped
// member lives exactly as long as one test.
class AudioClipsTest : public ::testing::Test {
protected:
    // Builds a new object on each call, so two clips of the same name still differ by pointer,
    // which is what the tests compare.
    static AudioClipPtr Clip(std::string name) {
        return std::make_shared<const AudioClip>(std::move(name), std::vector<float>(10, 0.1f));
    }

    testing_support::ScopedAudioClips clips;
};

TEST_F(AudioClipsTest, RegisterReplacesAndNullRemoves) {
    AudioClipPtr first = Clip("Coin");
    AudioClipPtr second = Clip("Coin");
    AudioClips::Register("Coin", first);
    EXPECT_EQ(AudioClips::Find("Coin"), first);
    AudioClips::Register("Coin", second);
    EXPECT_EQ(AudioClips::Find("Coin"), second);
    AudioClips::Register("Coin", nullptr);
    EXPECT_EQ(AudioClips::Find("Coin"), nullptr);
    EXPECT_EQ(AudioClips::Find("coin"), nullptr);
}

TEST_F(AudioClipsTest, TheMakerIsAskedOncePerUnknownName) {
    std::vector<std::string> asked;
    // The maker holds `asked` by reference and is usable only while this test body runs.
    AudioClips::SetMaker([&](std::string_view name) -> AudioClipPtr {
        asked.emplace_back(name);
        return name == "Win" ? Clip("Win") : nullptr;
    });
    AudioClipPtr registered = Clip("Coin");
    AudioClips::Register("Coin", registered);

    EXPECT_EQ(AudioClips::Find("Coin"), registered);
    AudioClipPtr win = AudioClips::Find("Win");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(AudioClips::Find("Win"), win);  // the same samples shared, not made again
    EXPECT_EQ(AudioClips::Find("Nope"), nullptr);
    EXPECT_EQ(AudioClips::Find("Nope"), nullptr);  // unknown names are asked again: the maker may learn them
    // "Coin" is absent because a registered name is answered without the maker. "Win" was looked
    // up twice but asked for once, since the made clip is kept; a null answer is not kept.
    EXPECT_EQ(asked, (std::vector<std::string>{"Win", "Nope", "Nope"}));
}

}  // namespace
}  // namespace engine
