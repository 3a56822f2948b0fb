// MixerBackend: SDL2_mixer on the SDL "dummy" audio driver, which takes samples
// like a real device but needs no sound card; and the fall-back to silence.
#include "engine/audio/mixer_backend.hpp"

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "tests/support/scoped_state.hpp"

namespace engine {
namespace {

// The rate can be chosen so that a test can make a clip that differs from the device: 5 s at 22050
// Hz is 110250 samples.
AudioClipPtr MakeClip(std::string name, float seconds, int sampleRate = AudioClip::kDefaultSampleRate) {
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(sampleRate));
    return std::make_shared<const AudioClip>(std::move(name), std::vector<float>(count, 0.25f), sampleRate);
}

// The order of the members matters. The driver variable is set before SetUp opens the device, and
// because members are destroyed in reverse, the device closes before the variable is put back.
class MixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        mixer = MixerBackend::TryOpen(error);
        // A machine without the dummy driver skips these tests instead of failing them, so the
        // test bodies can use `mixer` without a null check.
        if (!mixer) GTEST_SKIP() << "no dummy audio driver: " << error;
    }
    testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<MixerBackend> mixer;
    // Long enough that the dummy device, which plays in real time, is never through it during a test.
    AudioClipPtr clip = MakeClip("Music", 5.0f);
};

TEST_F(MixerBackendTest, PlaysPausesAndStopsAClip) {
    mixer->Start(1, clip, 0.5f, false);
    const int channel = mixer->ChannelOf(1);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(mixer->IsPlaying(1));
    // SDL_mixer volumes run from 0 to 128, so 0.5 becomes 64. Passing -1 reads the volume without
    // changing it.
    EXPECT_EQ(Mix_Volume(channel, -1), 64);

    mixer->Pause(1);
    EXPECT_EQ(Mix_Paused(channel), 1);
    // A paused voice still counts as playing, just as it does for the silent backend.
    EXPECT_TRUE(mixer->IsPlaying(1));
    mixer->Resume(1);
    EXPECT_EQ(Mix_Paused(channel), 0);
    mixer->SetVolume(1, 0.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);

    mixer->Stop(1);
    EXPECT_FALSE(mixer->IsPlaying(1));
    EXPECT_EQ(mixer->ChannelOf(1), -1);
    // Uses the number saved earlier, because the backend has already forgotten which channel the
    // voice had.
    EXPECT_EQ(Mix_Playing(channel), 0);
    mixer->Stop(1);  // twice is harmless
}

TEST_F(MixerBackendTest, EachVoiceHasItsOwnChannelAndEachClipOneChunk) {
    mixer->Start(1, clip, 1.0f, true);
    mixer->Start(2, clip, 1.0f, false);
    mixer->Start(3, MakeClip("Slow", 5.0f, 22050), 1.0f, false);  // resampled to the device rate
    EXPECT_NE(mixer->ChannelOf(1), mixer->ChannelOf(2));
    // Three voices but two chunks: voices 1 and 2 share the samples of one clip, and "Slow" needs
    // its own.
    EXPECT_EQ(mixer->ChunkCount(), 2u);

    // Stopping one voice leaves the other on the same clip playing.
    const int second = mixer->ChannelOf(2);
    mixer->Stop(1);
    EXPECT_EQ(Mix_Playing(second), 1);
    EXPECT_TRUE(mixer->IsPlaying(2));
}

TEST_F(MixerBackendTest, ChannelsGrowWhenEveryOneIsBusy) {
    // Ids start at 1, so the last voice, kChannels + 1, is the one that finds no free channel. It
    // must get a new one and not be dropped or take over another's.
    for (VoiceId id = 1; id <= MixerBackend::kChannels + 1; ++id) mixer->Start(id, clip, 1.0f, false);
    EXPECT_GT(mixer->ChannelCount(), MixerBackend::kChannels);
    EXPECT_GE(mixer->ChannelOf(MixerBackend::kChannels + 1), 0);
}

TEST_F(MixerBackendTest, AFreedChannelServesANewVoiceAndTheOldOneLetsGo) {
    mixer->Start(1, clip, 1.0f, false);
    const int channel = mixer->ChannelOf(1);
    // The channel is halted behind the backend's back, so voice 1 is still on its books when voice
    // 2 asks for a channel.
    Mix_HaltChannel(channel);  // as when the device runs out of the clip
    mixer->Start(2, clip, 1.0f, false);
    EXPECT_EQ(mixer->ChannelOf(2), channel);
    // Voice 1 must lose its claim when its channel is given away. If it kept the number, stopping
    // it would halt voice 2.
    EXPECT_EQ(mixer->ChannelOf(1), -1);
    mixer->Stop(1);  // must not cut off voice 2
    EXPECT_TRUE(mixer->IsPlaying(2));
}

TEST_F(MixerBackendTest, ASourcePlaysThroughTheMixer) {
    World world;
    AudioSystem& audio = world.AddSystem<AudioSystem>();
    // Takes a plain pointer before the move, since `mixer` is empty afterwards and the audio
    // system owns the backend.
    MixerBackend* device = mixer.get();
    audio.SetBackend(std::move(mixer));
    auto* source = world.CreateObject("Bgm")->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = true;
    LogCapture log;
    source->Play();
    world.Step(1.0f / 60);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(device->ChunkCount(), 1u);
    // Relies on the system giving the id 1 to the first voice it starts.
    const int channel = device->ChannelOf(1);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Playing(channel), 1);
    source->Object()->SetActive(false);
    // Checked without another step: switching the object off reaches the device at once.
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_TRUE(log.All().empty());
}

TEST_F(MixerBackendTest, OnlyOneBackendHoldsTheDevice) {
    std::string error;
    // A failed open returns null and puts the reason in `error`; it does not throw or disturb the
    // holder.
    EXPECT_EQ(MixerBackend::TryOpen(error), nullptr);
    EXPECT_FALSE(error.empty());
    // Destroying the first backend releases the device, so the next attempt succeeds.
    mixer.reset();
    auto again = MixerBackend::TryOpen(error);
    EXPECT_NE(again, nullptr) << error;
}

// A clip timed before it is made, as the music is: its samples come from a recipe.
AudioClipPtr ClipMadeLater(std::string name, float seconds) {
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(AudioClip::kDefaultSampleRate));
    // The count is handed over beside the recipe, so the clip's length is known before any sample
    // exists. The lambda copies the count because it runs after this function has returned.
    return AudioClip::FromRecipe(std::move(name), [count] { return std::vector<float>(count, 0.25f); },
                                 AudioClip::kDefaultSampleRate, count);
}

// Ticks the mixer, as the frames do, until no voice waits for its clip any more.
void TickUntilNoneWaits(MixerBackend& mixer) {
    while (mixer.WaitingVoiceCount() > 0) {
        // The tick is where a waiting voice gets its channel once the samples are ready; yielding
        // lets the thread that makes them run.
        mixer.Tick(0.0);
        std::this_thread::yield();
    }
}

TEST_F(MixerBackendTest, AClipNotMadeYetIsMadeAsideAndHeardOnceItIs) {
    const AudioClipPtr later = ClipMadeLater("Music", 5.0f);
    mixer->Start(1, later, 0.5f, true);
    EXPECT_TRUE(mixer->IsPlaying(1)) << "the voice runs from its start, as the engine times it";
    // The voice has no channel yet, so the backend must remember the new volume. It comes out as
    // 0.25 * 128 = 32, not the 64 that the starting volume would give.
    mixer->SetVolume(1, 0.25f);
    TickUntilNoneWaits(*mixer);
    EXPECT_TRUE(later->Made());
    const int channel = mixer->ChannelOf(1);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Volume(channel, -1), 32) << "the volume set while it was made";
    EXPECT_EQ(mixer->ChunkCount(), 1u);
}

// Two voices wait for one clip, and each gets a different order before there is a channel to carry
// it out. Both orders have to be kept until the samples arrive.
TEST_F(MixerBackendTest, AVoicePausedOrStoppedWhileItsClipIsMadeStartsSo) {
    const AudioClipPtr later = ClipMadeLater("Music", 5.0f);
    mixer->Start(1, later, 1.0f, false);
    mixer->Start(2, later, 1.0f, false);
    mixer->Pause(1);
    mixer->Stop(2);
    EXPECT_FALSE(mixer->IsPlaying(2));
    TickUntilNoneWaits(*mixer);
    const int channel = mixer->ChannelOf(1);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Paused(channel), 1);
    // A voice stopped while waiting is dropped from the queue, so it does not start late when the
    // clip is ready.
    EXPECT_EQ(mixer->ChannelOf(2), -1);
}

TEST(MixerBackendFallbackTest, WithoutADeviceOneLineSaysSoAndSoundGoesSilent) {
    LogCapture log;
    std::unique_ptr<AudioBackend> backend;
    {
        // The driver name is overridden only inside this block. Open does not report failure to
        // its caller; it hands back a silent backend instead.
        testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        backend = MixerBackend::Open();
    }
    EXPECT_EQ(backend->Name(), "silent");
    // Together the two counts say that there is one line in all and that it is at Info level: a
    // machine without sound is no warning.
    ASSERT_EQ(log.All().size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Info).size(), 1u);
}

}  // namespace
}  // namespace engine
