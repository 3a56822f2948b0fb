// AudioSource: what a player would hear from it, as the silent backend writes it down.
#include "engine/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_components.hpp"
#include "engine/audio/silent_backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/component_registry.hpp"
#include "engine/data/scene_file.hpp"
#include "tests/support/scoped_state.hpp"

namespace engine {
namespace {

// Plays clips through AudioSource components in a World and checks the outcome on two sides: what
// the source reports of itself, and which voices the AudioSystem's silent backend noted down. A
// test sets up a source, calls its operations or writes its fields, then steps the world in frames
// of 0.1 s so that voices advance and end. Clips are built in memory with a constant sample value,
// since only their name and length matter here. The later fixture adds registered component types
// and a named clip, so that sources can also come from scene JSON and be driven by operation name.
AudioClipPtr MakeClip(std::string name, float seconds) {
    const auto count = static_cast<std::size_t>(seconds * AudioClip::kDefaultSampleRate);
    return std::make_shared<const AudioClip>(std::move(name), std::vector<float>(count, 0.25f));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Each call makes a new "Speaker" object. The clip is assigned only after AddComponent, so a
    // source that plays on awake has nothing to start yet, and the voice counts in the tests hold
    // only what they start themselves.
    AudioSource& MakeSource(AudioClipPtr clip = nullptr, bool loop = false) {
        SceneObject* object = world.CreateObject("Speaker");
        auto* source = object->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        source->loop = loop;
        return *source;
    }
    // Whole frames of 0.1 real seconds.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(0.1f);
    }
    std::vector<HeardVoice> Audible() const { return heard.Audible(); }

    // Declaration order matters: audio is obtained from world and heard from audio, so each must
    // be initialised after the one before it.
    World world;
    AudioSystem& audio = world.AddSystem<AudioSystem>();
    SilentBackend& heard = *audio.Silent();
    AudioClipPtr halfSecond = MakeClip("Beep", 0.5f);
};

TEST_F(AudioSourceTest, OverlappingOneShotsPlayAtSourceVolumeTimesTheirScale) {
    AudioSource& source = MakeSource();
    source.volume = 0.8f;
    source.PlayOneShot(halfSecond, 0.5f);
    Frames(1);
    source.PlayOneShot(halfSecond, 1.0f);

    const std::vector<HeardVoice> audible = Audible();
    ASSERT_EQ(audible.size(), 2u);
    EXPECT_EQ(audible[0].clip, "Beep");
    EXPECT_FLOAT_EQ(audible[0].startVolume, 0.4f);
    EXPECT_FLOAT_EQ(audible[1].startVolume, 0.8f);
    EXPECT_FALSE(audible[0].loop);
    EXPECT_FALSE(audible[1].loop);
    EXPECT_NEAR(audible[1].startTime - audible[0].startTime, 0.1, 1e-6);
    // One-shots are not Play's clip.
    EXPECT_FALSE(source.IsPlaying());
}

// Each one-shot keeps its own scale, which is applied again to the source's current volume: 0.2 *
// 0.5 = 0.1 after the change. startVolume stays at the 0.4 the voice began with. The frame is
// there because a plain field write has no call that could pass it on to the voice.
TEST_F(AudioSourceTest, OneShotsFollowTheSourceVolumeWhileTheyPlay) {
    AudioSource& source = MakeSource();
    source.volume = 0.8f;
    source.PlayOneShot(halfSecond, 0.5f);
    source.volume = 0.2f;  // written directly, as scene bindings and game code do
    Frames(1);
    ASSERT_EQ(Audible().size(), 1u);
    EXPECT_FLOAT_EQ(Audible()[0].volume, 0.1f);
    EXPECT_FLOAT_EQ(Audible()[0].startVolume, 0.4f);
}

TEST_F(AudioSourceTest, MuteSilencesButTimeGoesOn) {
    AudioSource& source = MakeSource(MakeClip("Music", 2.0f));
    source.Play();
    Frames(2);
    // SetMute takes effect at once, with no frame before the check. Audible() leaves out a muted
    // voice although the source still counts as playing.
    source.SetMute(true);
    EXPECT_TRUE(Audible().empty());
    Frames(3);
    EXPECT_TRUE(source.IsPlaying());
    // Two frames before the mute and three during it make 0.5 s.
    EXPECT_NEAR(source.Time(), 0.5f, 1e-5f);

    source.SetMute(false);
    ASSERT_EQ(Audible().size(), 1u);
    EXPECT_FLOAT_EQ(Audible()[0].volume, 1.0f);
    EXPECT_EQ(heard.Voices().size(), 1u);  // the same voice, not a new start
}

TEST_F(AudioSourceTest, MuteWrittenDirectlyIsHeardByTheEndOfTheFrame) {
    AudioSource& source = MakeSource(halfSecond, true);
    source.Play();
    source.mute = true;
    Frames(1);
    EXPECT_TRUE(Audible().empty());
    EXPECT_TRUE(source.IsPlaying());
}

// Twelve frames are 1.2 s; less two whole rounds of 0.5 s, the position is 0.2 s. Going round must
// not start another voice, so the backend's full list still holds one.
TEST_F(AudioSourceTest, LoopKeepsPlayingPastTheClipLength) {
    AudioSource& source = MakeSource(halfSecond, true);
    source.Play();
    Frames(12);  // 1.2 s: two and a bit times round
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.2f, 1e-4f);
    ASSERT_EQ(Audible().size(), 1u);
    EXPECT_TRUE(Audible()[0].loop);
    EXPECT_EQ(heard.Voices().size(), 1u);
}

TEST_F(AudioSourceTest, ClipPlayedOnceEndsAtItsLength) {
    struct Case {
        bool oneShot;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.oneShot ? "PlayOneShot" : "Play");
        // The source from the first pass stays in the world, but its voice has ended by then, so
        // the counts in the second pass are for the new source alone. Voices() also keeps stopped
        // voices, newest last, which is why back() is the one just played.
        AudioSource& source = MakeSource(halfSecond);
        if (c.oneShot) source.PlayOneShot(halfSecond);
        else source.Play();
        Frames(4);  // 0.4 s
        EXPECT_EQ(source.VoiceCount(), 1);
        EXPECT_EQ(Audible().size(), 1u);
        Frames(1);  // 0.5 s: exactly the length
        EXPECT_EQ(source.VoiceCount(), 0);
        EXPECT_FALSE(source.IsPlaying());
        // Time() is the position of Play's clip, so it reads zero once that clip has ended, and
        // also when only a one-shot was played.
        EXPECT_FLOAT_EQ(source.Time(), 0.0f);
        EXPECT_TRUE(Audible().empty());
        ASSERT_TRUE(heard.Voices().back().Stopped());
        EXPECT_NEAR(heard.Voices().back().stopTime - heard.Voices().back().startTime, 0.5, 1e-5);
    }
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseCarriesOn) {
    AudioSource& source = MakeSource(MakeClip("Music", 2.0f));
    AudioClipPtr tick = MakeClip("Tick", 1.0f);
    source.Play();
    source.PlayOneShot(tick);
    Frames(3);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_TRUE(Audible().empty());  // the one-shot holds too
    // Ten frames pass while paused, yet the position stays at the 0.3 s reached before.
    Frames(10);
    EXPECT_NEAR(source.Time(), 0.3f, 1e-5f);

    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Audible().size(), 2u);
    Frames(2);
    EXPECT_NEAR(source.Time(), 0.5f, 1e-5f);
    // The one-shot has now played 0.3 + 0.2 + 0.5 = 1.0 s, its full length, and ends; the music is
    // only halfway through its 2 s. The backend's list still has two entries because UnPause
    // resumes the held voices instead of starting new ones.
    Frames(5);  // the one-shot has had its whole second now, pauses left out
    EXPECT_EQ(source.VoiceCount(), 1);
    EXPECT_EQ(heard.Voices().size(), 2u);
}

TEST_F(AudioSourceTest, PlayStartsOverAndStopEndsEverything) {
    AudioSource& source = MakeSource(MakeClip("Music", 2.0f));
    source.Play();
    source.PlayOneShot(halfSecond);
    Frames(3);
    // Play replaces only the voice of an earlier Play. The one-shot is 0.3 s into its 0.5 s and
    // keeps going, so two voices remain; Stop below ends one-shots as well.
    source.Play();
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    EXPECT_EQ(source.VoiceCount(), 2);  // the old Play voice ended, the one-shot goes on
    EXPECT_TRUE(heard.Voices()[0].Stopped());

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.VoiceCount(), 0);
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    EXPECT_TRUE(Audible().empty());
}

// Step takes real seconds, so four frames move the music by 0.4 s even with a time scale of zero.
TEST_F(AudioSourceTest, AudioTimeIsRealTimeNotGameTime) {
    AudioSource& source = MakeSource(MakeClip("Music", 2.0f));
    source.Play();
    world.Time().timeScale = 0.0f;  // the game paused: the music plays on
    Frames(4);
    EXPECT_NEAR(source.Time(), 0.4f, 1e-5f);
}

TEST_F(AudioSourceTest, LosingTheSourceStopsItsVoices) {
    struct Case {
        const char* name;
        void (*lose)(World&, AudioSource&);
    };
    const Case cases[] = {
        {"deactivate object", [](World&, AudioSource& s) { s.Object()->SetActive(false); }},
        {"deactivate parent", [](World&, AudioSource& s) { s.GetTransform().Parent()->Object()->SetActive(false); }},
        {"disable component", [](World&, AudioSource& s) { s.SetEnabled(false); }},
        {"destroy object", [](World& w, AudioSource& s) { w.Destroy(s.Object()); }},
        {"destroy component", [](World& w, AudioSource& s) { w.Destroy(&s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = world.CreateObject("Room");
        SceneObject* object = world.CreateObject("Speaker", &parent->GetTransform());
        auto* source = object->AddComponent<AudioSource>();
        source->clip = halfSecond;
        source->loop = true;
        source->Play();
        source->PlayOneShot(halfSecond);
        ASSERT_EQ(Audible().size(), 2u);
        // The source may be gone after the next frame, so it is not touched again from here on.
        c.lose(world, *source);
        Frames(1);  // destroys happen at the end of the frame
        EXPECT_TRUE(Audible().empty());
        EXPECT_EQ(audio.VoiceCount(), 0);
        // Removes the parent with whatever is left beneath it, so the next case starts from
        // silence.
        world.DestroyImmediate(parent);
    }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsActivated) {
    SceneObject* object = world.CreateObject("Music");
    // The object is inactive before the component is added, which leaves time to set the clip
    // before the first activation.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = halfSecond;
    source->loop = true;
    EXPECT_TRUE(heard.Voices().empty());
    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    // One voice for each of the two activations: coming back starts a new voice and does not
    // resume the old one.
    EXPECT_EQ(heard.Voices().size(), 2u);

    source->playOnAwake = false;
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(source->IsPlaying());
}

// Both calls warn, one warning each, and the text names the object so that the source can be found
// in a scene.
TEST_F(AudioSourceTest, AnInactiveSourceWarnsAndPlaysNothing) {
    AudioSource& source = MakeSource(halfSecond);
    source.SetEnabled(false);
    LogCapture log;
    source.Play();
    source.PlayOneShot(halfSecond);
    EXPECT_TRUE(heard.Voices().empty());
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
    EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("\"Speaker\""), std::string::npos);
}

// Unlike playing on an inactive source, having nothing to play is not worth a warning: the log
// must stay empty. The looping case matters because a clip of no length has no end to go round
// from.
TEST_F(AudioSourceTest, NoClipOrAnEmptyClipPlaysNothing) {
    AudioSource& source = MakeSource();
    LogCapture log;
    source.Play();
    source.PlayOneShot(nullptr);
    source.PlayOneShot(std::make_shared<const AudioClip>("Nothing", std::vector<float>{}));
    source.clip = std::make_shared<const AudioClip>("Nothing", std::vector<float>{});
    source.loop = true;
    source.Play();
    Frames(1);
    EXPECT_TRUE(heard.Voices().empty());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.All().empty());
}

TEST_F(AudioSourceTest, InstantiateCopiesTheFieldsButNotWhatPlays) {
    RegisterAudioComponents();
    AudioSource& original = MakeSource(halfSecond, true);
    original.volume = 0.3f;
    // Without this the copy would start playing as it becomes active, and the checks for a silent
    // copy and a single voice would fail.
    original.playOnAwake = false;
    original.Play();
    SceneObject* copy = world.Instantiate(*original.Object());
    auto* source = copy->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    // Compares pointers: the copy shares the same clip object.
    EXPECT_EQ(source->clip, halfSecond);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.3f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.VoiceCount(), 1);
}

class AudioSourceSceneTest : public AudioSourceTest {
protected:
    // Runs before each test of this fixture, after the clips member is constructed, so "Music" is
    // registered inside that member's lifetime.
    void SetUp() override {
        RegisterAudioComponents();
        AudioClips::Register("Music", MakeClip("Music", 2.0f));
    }

    // The text passed in is spliced into the document as it is, so it must be one complete JSON
    // object. What loads are templates, which do not play until they are promoted.
    FileLoadResult Load(const std::string& component) {
        return LoadDocumentAsTemplates(world, nlohmann::json::parse(R"({"objects": [{"name": "Bgm", "components": [)" +
                                                                     component + "]}]}"),
                                       "Sound.json");
    }

    testing_support::ScopedAudioClips clips;
};

// Volume, mute and playOnAwake get values other than their defaults, so a field the loader skipped
// would show.
TEST_F(AudioSourceSceneTest, SceneFilesNameTheClipAndSetTheFields) {
    FileLoadResult result = Load(R"({"type": "AudioSource", "clip": "Music", "loop": true, "mute": true,
                                     "volume": 0.5, "playOnAwake": false})");
    ASSERT_TRUE(result.Ok()) << result.error;
    auto* source = result.roots.at(0)->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, AudioClips::Find("Music"));
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->mute);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_FALSE(source->playOnAwake);
}

TEST_F(AudioSourceSceneTest, AMusicSourceThatPlaysOnAwakeStartsWithTheScene) {
    FileLoadResult result = Load(R"({"type": "AudioSource", "clip": "Music", "loop": true})");
    ASSERT_TRUE(result.Ok()) << result.error;
    // Promotion makes the loaded objects live, and that alone starts the music; no frame is
    // needed.
    world.PromoteTemplates(result.roots);
    auto* source = world.Find("Bgm")->GetComponent<AudioSource>();
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_EQ(Audible().size(), 1u);
    EXPECT_EQ(Audible()[0].clip, "Music");
}

TEST_F(AudioSourceSceneTest, AnUnknownClipNameIsRefused) {
    struct Case {
        const char* clip;
        const char* says;
    };
    // The clip values are raw JSON: a string that names no registered clip, and a number where a
    // name belongs. The error must give the reason and also the object, "Bgm".
    for (Case c : {Case{R"("Nope")", "unknown audio clip \"Nope\""}, Case{"3", "expected an audio clip name"}}) {
        SCOPED_TRACE(c.clip);
        FileLoadResult result = Load(std::string(R"({"type": "AudioSource", "clip": )") + c.clip + "}");
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("clip"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("Bgm"), std::string::npos) << result.error;
    }
}

TEST_F(AudioSourceSceneTest, BindingsReachTheOperations) {
    const ComponentType* type = ComponentRegistry::Shared().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    AudioSource& source = MakeSource(AudioClips::Find("Music"));
    type->FindOperation("Play")->call(source, {});
    EXPECT_TRUE(source.IsPlaying());
    // The new volume is heard without a frame in between, unlike a direct write to the field.
    type->FindOperation("SetVolume")->call(source, 0.25f);
    EXPECT_FLOAT_EQ(Audible().at(0).volume, 0.25f);
    type->FindOperation("Stop")->call(source, {});
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace engine
