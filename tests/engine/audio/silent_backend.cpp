// SilentBackend: the record of what would have been heard.
#include "engine/audio/silent_backend.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

// The calls follow one voice through its life, and the record is read at the end.
TEST(SilentBackendTest, RecordsEachVoiceFromStartToStop) {
    SilentBackend heard;
    auto clip = std::make_shared<const AudioClip>("Coin", std::vector<float>(100, 0.5f));
    // Tick takes the current time, not a step: a stop after Tick(2.0) is recorded as 2.0, where
    // adding the steps would give 3.5.
    heard.Tick(1.5);
    heard.Start(7, clip, 0.6f, true);
    heard.Tick(2.0);
    heard.SetVolume(7, 0.3f);
    heard.Pause(7);
    EXPECT_TRUE(heard.Audible().empty());
    EXPECT_TRUE(heard.IsPlaying(7));  // paused still counts as playing
    heard.Resume(7);
    heard.Stop(7);
    heard.Tick(3.0);
    heard.Stop(7);       // a second stop keeps the first stop time
    heard.SetVolume(7, 1.0f);  // too late to matter

    // A stopped voice can still be looked up, which is how its times and volumes are read
    // afterwards. An id that was not started gives null.
    const HeardVoice* voice = heard.Find(7);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->clip, "Coin");
    EXPECT_FLOAT_EQ(voice->startVolume, 0.6f);
    // The last volume set while the voice ran, 0.3; the 1.0 set after the stop is ignored.
    EXPECT_FLOAT_EQ(voice->volume, 0.3f);
    EXPECT_TRUE(voice->loop);
    EXPECT_DOUBLE_EQ(voice->startTime, 1.5);
    EXPECT_DOUBLE_EQ(voice->stopTime, 2.0);
    EXPECT_FALSE(heard.IsPlaying(7));
    EXPECT_FALSE(heard.IsPlaying(8));
    EXPECT_EQ(heard.Find(8), nullptr);
}

TEST(SilentBackendTest, AudibleLeavesOutStoppedPausedAndSilentVoices) {
    SilentBackend heard;
    auto clip = std::make_shared<const AudioClip>("Tick", std::vector<float>(100, 0.5f));
    // Four equal voices: the first three are each given a different reason to be unheard, and the
    // fourth is left alone as the one that must remain.
    for (VoiceId id = 1; id <= 4; ++id) heard.Start(id, clip, 1.0f, false);
    heard.Stop(1);
    heard.Pause(2);
    heard.SetVolume(3, 0.0f);
    const std::vector<HeardVoice> audible = heard.Audible();
    ASSERT_EQ(audible.size(), 1u);
    EXPECT_EQ(audible[0].id, 4u);
}

TEST(SilentBackendTest, ALongRunForgetsStoppedVoicesButKeepsPlayingOnes) {
    SilentBackend heard;
    auto clip = std::make_shared<const AudioClip>("Step", std::vector<float>(10, 0.5f));
    heard.Start(1, clip, 1.0f, true);  // the music, on all along
    // Declared outside the loop because the check at the end needs the last id used, which is id -
    // 1.
    VoiceId id = 2;
    // With the music this starts kMaxRecords + 9 voices, nine more than may be kept, so old
    // records have to go.
    for (; id < SilentBackend::kMaxRecords + 10; ++id) {
        heard.Start(id, clip, 1.0f, false);
        heard.Stop(id);
    }
    EXPECT_LE(heard.Voices().size(), SilentBackend::kMaxRecords);
    // Voice 1 is the oldest record, so dropping purely by age would lose it. Being still on is
    // what keeps it.
    ASSERT_NE(heard.Find(1), nullptr);
    EXPECT_FALSE(heard.Find(1)->Stopped());
    EXPECT_NE(heard.Find(id - 1), nullptr);
}

}  // namespace
}  // namespace engine
