// AudioSystem: the clock that moves voices on, and the listener's volume and mute on top of every source.
#include "engine/audio/audio_backend.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/silent_backend.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

// Builds a clip of constant 0.25 samples at the default rate, so one second holds
// kDefaultSampleRate samples. A fractional sample count is cut down to a whole one.
AudioClipPtr MakeClip(std::string name, float seconds) {
    const auto count = static_cast<std::size_t>(seconds * AudioClip::kDefaultSampleRate);
    return std::make_shared<const AudioClip>(std::move(name), std::vector<float>(count, 0.25f));
}

// Each test gets a new fixture, and with it a clock at zero and no voices. The world must stay
// declared before the audio reference, since members are initialised in that order and the system
// is added to the world.
class AudioSystemTest : public ::testing::Test {
protected:
    World world;
    AudioSystem& audio = world.AddSystem<AudioSystem>();
    AudioClipPtr clip = MakeClip("Beep", 1.0f);
};

TEST_F(AudioSystemTest, OneSystemPerWorldSilentUnlessToldOtherwise) {
    EXPECT_EQ(&AudioSystem::Of(world), &audio);
    ASSERT_NE(audio.Silent(), nullptr);
    EXPECT_EQ(audio.Backend().Name(), "silent");
}

// What is heard is source volume times shot scale times listener volume: 0.5 * 0.8 = 0.4 at full
// listener volume, 0.2 at half.
TEST_F(AudioSystemTest, ListenerVolumeAndMuteApplyOnTopOfEverySource) {
    AudioSource* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->volume = 0.5f;
    source->PlayOneShot(clip, 0.8f);
    // A voice with no source has just its own volume for the listener to scale.
    const VoiceId loose = audio.StartVoice(nullptr, clip, 0.6f, false);

    struct Case {
        float listener;
        bool muted;
        float fromSource, loose;
    };
    // The fourth row shows that unmuting brings the old loudness back. The last two show the
    // listener volume held between 0 and 1: 7 acts as 1 and -1 as 0.
    const Case cases[] = {{1.0f, false, 0.4f, 0.6f}, {0.5f, false, 0.2f, 0.3f}, {0.5f, true, 0.0f, 0.0f},
                          {1.0f, false, 0.4f, 0.6f}, {7.0f, false, 0.4f, 0.6f}, {-1.0f, false, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listener);
        audio.SetListenerVolume(c.listener);
        audio.SetMuted(c.muted);
        const SilentBackend& heard = *audio.Silent();
        EXPECT_FLOAT_EQ(heard.Voices()[0].volume, c.fromSource);
        EXPECT_FLOAT_EQ(heard.Find(loose)->volume, c.loose);
    }
}

// Muting silences a voice without holding it back: its time still moves, so after unmuting it is
// heard from where it has got to.
TEST_F(AudioSystemTest, AVoiceStartedWhileMutedStartsSilentAndRuns) {
    audio.SetMuted(true);
    const VoiceId id = audio.StartVoice(nullptr, clip, 1.0f, false);
    EXPECT_FLOAT_EQ(audio.Silent()->Find(id)->startVolume, 0.0f);
    // Stepping the world moves the voices on too, without a direct call to Advance.
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(audio.VoiceTime(id), 0.25f);
    audio.SetMuted(false);
    EXPECT_TRUE(audio.Silent()->Find(id)->Audible());
}

TEST_F(AudioSystemTest, VolumeScalesAndSourceVolumesAreHeldToZeroToOne) {
    AudioSource* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    struct Case {
        float sourceVolume, scale, heard;
    };
    // The source volume is limited before the scale is applied. With 2.0 and 0.5 the result is 1 *
    // 0.5 = 0.5; limiting the product alone would give 1.
    for (Case c : {Case{1.0f, 3.0f, 1.0f}, Case{2.0f, 0.5f, 0.5f}, Case{0.5f, -1.0f, 0.0f}, Case{-0.5f, 1.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.sourceVolume << " x " << c.scale);
        source->volume = c.sourceVolume;
        source->PlayOneShot(clip, c.scale);
        EXPECT_FLOAT_EQ(audio.Silent()->Voices().back().startVolume, c.heard);
    }
}

// The two advances add up to 3.25 seconds on a one-second clip. The loop has wrapped three times
// and stands at 0.25, while the other voice has ended.
TEST_F(AudioSystemTest, VoicesMoveOnByRealSecondsAndLoopsWrap) {
    const VoiceId once = audio.StartVoice(nullptr, clip, 1.0f, false);
    const VoiceId looped = audio.StartVoice(nullptr, clip, 1.0f, true);
    audio.Advance(0.75f);
    EXPECT_FLOAT_EQ(audio.VoiceTime(once), 0.75f);
    audio.Advance(2.5f);  // several times round in one long frame
    EXPECT_FALSE(audio.HasVoice(once));
    EXPECT_NEAR(audio.VoiceTime(looped), 0.25f, 1e-5f);
    EXPECT_DOUBLE_EQ(audio.Clock(), 3.25);
    EXPECT_DOUBLE_EQ(audio.Silent()->Clock(), 3.25);
    // The recorded stop time is the clock at the end of the advance that finished the voice, not
    // the moment at 1.0 when its samples ran out. The silent backend can still find the voice
    // after it has ended.
    EXPECT_DOUBLE_EQ(audio.Silent()->Find(once)->stopTime, 3.25);
}

// SetBackend drops what was playing, in contrast to HandOverTo in the next test; the source itself
// stays usable.
TEST_F(AudioSystemTest, SwappingTheBackendEndsEveryVoice) {
    AudioSource* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->clip = clip;
    source->Play();
    audio.SetBackend(std::make_unique<SilentBackend>());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.VoiceCount(), 0);
    EXPECT_TRUE(audio.Silent()->Voices().empty());
    source->Play();  // plays through the new one
    EXPECT_EQ(audio.Silent()->Audible().size(), 1u);
}

// The playing loop and the paused voice differ in volume, looping and pause state, so a value lost
// or mixed up in the handover shows.
TEST_F(AudioSystemTest, HandingOverToAnotherBackendGoesOnWithEveryVoice) {
    AudioSource* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    const VoiceId held = audio.StartVoice(nullptr, clip, 0.25f, false);
    audio.PauseVoice(held, true);
    audio.Advance(0.5f);
    const SilentBackend* before = audio.Silent();
    ASSERT_NE(before, nullptr);
    // Two voices exist, but the paused one does not count as audible.
    EXPECT_EQ(before->Audible().size(), 1u);

    audio.HandOverTo(std::make_unique<SilentBackend>());
    const SilentBackend* after = audio.Silent();
    ASSERT_NE(after, before);
    EXPECT_TRUE(source->IsPlaying()) << "the engine's voice goes on";
    EXPECT_FLOAT_EQ(source->Time(), 0.5f) << "and keeps its time";
    ASSERT_EQ(after->Voices().size(), 2u);
    // The new backend receives the voices in the order they were started, the source's loop first.
    const HeardVoice& music = after->Voices()[0];
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(music.volume, 0.5f);
    EXPECT_FALSE(music.paused);
    EXPECT_TRUE(after->Voices()[1].paused);
    EXPECT_FLOAT_EQ(after->Voices()[1].volume, 0.25f);
    EXPECT_DOUBLE_EQ(after->Clock(), 0.5) << "the new backend starts on the engine's clock";
}

// The one-second voice ends during the two-second advance, so its id is stale from there on.
// Queries on it answer false or zero, and 0 stands for no voice.
TEST_F(AudioSystemTest, StoppingOrPausingWhatHasEndedIsHarmless) {
    const VoiceId id = audio.StartVoice(nullptr, clip, 1.0f, false);
    audio.Advance(2.0f);
    audio.StopVoice(id);
    audio.PauseVoice(id, true);
    audio.PauseVoice(0, false);
    EXPECT_FALSE(audio.HasVoice(id));
    EXPECT_FALSE(audio.IsPaused(id));
    EXPECT_FLOAT_EQ(audio.VoiceTime(id), 0.0f);
}

// A caller may hold an id after its voice has stopped; a reused number would make that old id act
// on somebody else's voice.
TEST_F(AudioSystemTest, VoiceIdsAreNeverReused) {
    const VoiceId first = audio.StartVoice(nullptr, clip, 1.0f, false);
    audio.StopVoice(first);
    const VoiceId second = audio.StartVoice(nullptr, clip, 1.0f, false);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    EXPECT_FALSE(audio.HasVoice(first));
}

}  // namespace
}  // namespace engine
