// DeviceBackend: our own mixing on SDL's "dummy" audio driver, which takes samples like
// a real device but needs no sound card; on a real device where this machine has one;
// and the fall-back to silence.
#include "engine/audio/device_backend.hpp"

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

// A clip of one level throughout, so what a voice adds to the mix is the same wherever
// the device, which plays in real time, has got to.
AudioClipPtr MakeClip(std::string name, float seconds, float level = 0.25f,
                      int sampleRate = AudioClip::kDefaultSampleRate) {
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(sampleRate));
    return std::make_shared<const AudioClip>(std::move(name), std::vector<float>(count, level), sampleRate);
}

// The first left sample of a short mix.
int Mixed(DeviceBackend& device) {
    std::vector<std::int16_t> out(2 * 256, 1);
    device.MixInto(out.data(), 256);
    return out[0];
}

class DeviceBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        device = DeviceBackend::TryOpen(error);
        if (!device) GTEST_SKIP() << "no dummy audio driver: " << error;
    }
    testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<DeviceBackend> device;
    // Long enough that the dummy device is never through it during a test.
    AudioClipPtr clip = MakeClip("Music", 5.0f);
    const int quarter = AudioClip("q", {0.25f}, AudioClip::kDefaultSampleRate).ToS16Stereo()[0];
};

TEST_F(DeviceBackendTest, PlaysPausesAndStopsAVoiceAtItsVolume) {
    device->Start(1, clip, 0.5f, false);
    EXPECT_TRUE(device->IsPlaying(1));
    EXPECT_EQ(device->StateOf(1).volume, 0.5f);
    EXPECT_NEAR(Mixed(*device), quarter / 2, 1);

    device->Pause(1);
    EXPECT_TRUE(device->IsPlaying(1)) << "a paused voice still counts";
    EXPECT_EQ(Mixed(*device), 0);
    device->Resume(1);
    device->SetVolume(1, 1.0f);
    EXPECT_NEAR(Mixed(*device), quarter, 1);

    device->Stop(1);
    EXPECT_FALSE(device->IsPlaying(1));
    EXPECT_EQ(Mixed(*device), 0);
    device->Stop(1);  // twice is harmless
}

TEST_F(DeviceBackendTest, VoicesAddUpAndSaturateInsteadOfWrapping) {
    device->Start(1, clip, 1.0f, true);
    device->Start(2, MakeClip("Slow", 5.0f, 0.25f, 22050), 1.0f, false);  // resampled to the device's rate
    EXPECT_EQ(device->ClipCount(), 2u);
    EXPECT_NEAR(Mixed(*device), 2 * quarter, 2);
    device->Stop(1);
    EXPECT_TRUE(device->IsPlaying(2)) << "stopping one voice leaves the other";

    const AudioClipPtr loud = MakeClip("Loud", 5.0f, 0.9f);
    for (VoiceId id = 10; id < 14; ++id) device->Start(id, loud, 1.0f, false);
    EXPECT_EQ(Mixed(*device), 32767);
}

TEST_F(DeviceBackendTest, AOneShotEndsWhenItsClipRunsOutAndALoopGoesRound) {
    const AudioClipPtr blip = MakeClip("Blip", 100.0f / AudioClip::kDefaultSampleRate);
    device->Start(1, blip, 1.0f, false);
    device->Start(2, blip, 1.0f, true);
    std::vector<std::int16_t> out(2 * 1024);
    device->MixInto(out.data(), 1024);
    EXPECT_FALSE(device->IsPlaying(1));
    EXPECT_TRUE(device->IsPlaying(2));
    EXPECT_NEAR(out[2 * 1000], quarter, 1) << "the loop is heard after the one-shot has ended";
}

TEST_F(DeviceBackendTest, VoicesPastTheMostHeardAtOnceAreTimedButNotHeard) {
    LogCapture log;
    for (VoiceId id = 1; id <= DeviceBackend::kMaxVoices + 2; ++id) device->Start(id, clip, 0.0f, false);
    EXPECT_TRUE(device->IsPlaying(DeviceBackend::kMaxVoices));
    EXPECT_FALSE(device->IsPlaying(DeviceBackend::kMaxVoices + 1));
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"Too many sounds at once; some are not heard"});
}

TEST_F(DeviceBackendTest, ASourcePlaysThroughTheDevice) {
    World world;
    AudioSystem& audio = world.AddSystem<AudioSystem>();
    DeviceBackend* heard = device.get();
    audio.SetBackend(std::move(device));
    auto* source = world.CreateObject("Bgm")->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = true;
    LogCapture log;
    source->Play();
    world.Step(1.0f / 60);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(heard->StateOf(1).mixing);
    EXPECT_TRUE(heard->StateOf(1).loop);
    source->Object()->SetActive(false);
    EXPECT_FALSE(heard->StateOf(1).mixing);
    EXPECT_TRUE(log.All().empty());
}

TEST_F(DeviceBackendTest, OnlyOneBackendHoldsTheDevice) {
    std::string error;
    EXPECT_EQ(DeviceBackend::TryOpen(error), nullptr);
    EXPECT_EQ(error, "the sound device is already open");
    device.reset();
    auto again = DeviceBackend::TryOpen(error);
    EXPECT_NE(again, nullptr) << error;
}

// A clip timed before it is made, as the music is: its samples come from a recipe.
AudioClipPtr ClipMadeLater(std::string name, float seconds) {
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(AudioClip::kDefaultSampleRate));
    return AudioClip::FromRecipe(std::move(name), [count] { return std::vector<float>(count, 0.25f); },
                                 AudioClip::kDefaultSampleRate, count);
}

// Ticks the device, as the frames do, until no voice waits for its clip any more.
void TickUntilNoneWaits(DeviceBackend& device) {
    while (device.WaitingVoiceCount() > 0) {
        device.Tick(0.0);
        std::this_thread::yield();
    }
}

TEST_F(DeviceBackendTest, AClipNotMadeYetIsMadeAsideAndHeardOnceItIs) {
    const AudioClipPtr later = ClipMadeLater("Music", 5.0f);
    device->Start(1, later, 0.5f, true);
    EXPECT_TRUE(device->IsPlaying(1)) << "the voice runs from its start, as the engine times it";
    EXPECT_FALSE(device->StateOf(1).mixing);
    device->SetVolume(1, 0.25f);
    TickUntilNoneWaits(*device);
    EXPECT_TRUE(later->Made());
    EXPECT_EQ(device->StateOf(1).volume, 0.25f) << "the volume set while it was made";
    EXPECT_EQ(device->ClipCount(), 1u);
}

TEST_F(DeviceBackendTest, AVoicePausedOrStoppedWhileItsClipIsMadeStartsSo) {
    const AudioClipPtr later = ClipMadeLater("Music", 5.0f);
    device->Start(1, later, 1.0f, false);
    device->Start(2, later, 1.0f, false);
    device->Pause(1);
    device->Stop(2);
    EXPECT_FALSE(device->IsPlaying(2));
    TickUntilNoneWaits(*device);
    EXPECT_TRUE(device->StateOf(1).paused);
    EXPECT_FALSE(device->StateOf(2).mixing);
}

TEST(DeviceBackendFallbackTest, WithoutADeviceOneLineSaysSoAndSoundGoesSilent) {
    LogCapture log;
    std::unique_ptr<AudioBackend> backend;
    {
        testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        backend = DeviceBackend::Open();
    }
    EXPECT_EQ(backend->Name(), "silent");
    ASSERT_EQ(log.All().size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Info).size(), 1u);
}

// The machine's own sound device, where it has one: a voice is mixed and ends.
TEST(DeviceBackendRealDeviceTest, PlaysOnTheDefaultDeviceWhereThereIsOne) {
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", std::nullopt);
    std::string error;
    std::unique_ptr<DeviceBackend> device = DeviceBackend::TryOpen(error);
    if (!device) GTEST_SKIP() << "no sound device here: " << error;
    device->Start(1, MakeClip("Music", 5.0f), 0.1f, false);
    EXPECT_TRUE(device->IsPlaying(1));
    device->Stop(1);
    EXPECT_FALSE(device->IsPlaying(1));
}

}  // namespace
}  // namespace engine
