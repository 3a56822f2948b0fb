// The sound manager as a player hears it (through the silent backend): the
// per-sound limit and the quieter copies, counts released after half a clip,
// the stored settings and their keys, music tied to the sound setting,
// haptics, and LastLevel across reloads.
#include "game/audio/sound_manager.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/silent_backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/platform/preferences.hpp"
#include "game/audio/audio_components.hpp"
#include "tests/game/data/data_test_support.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/test_world.hpp"

using namespace engine;

namespace {

// Time moves only when a test steps the world by this amount, so waits are counted in frames and
// do not depend on how fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kClipSeconds = 0.5f;  // every test clip: a copy counts for 0.25 s, 15 frames

AudioClipPtr MakeClip(const std::string& name, float seconds) {
    // The product is cut down to whole samples. The level is constant and not zero, but the tests
    // look at the voices started, not at these samples.
    const auto count = static_cast<std::size_t>(seconds * AudioClip::kDefaultSampleRate);
    return std::make_shared<const AudioClip>(name, std::vector<float>(count, 0.25f));
}

// The manager with its three sources as children (so they survive reloads with it),
// every sound on a clip of its own name; `fields` adds or replaces manager fields.
std::string ManagerScene(const nlohmann::json& fields = nlohmann::json::object(), bool withSpecialSource = true) {
    // The JSON library reads a brace list as an object when its elements are all pairs starting
    // with a string, and as an array otherwise. So {{"Clip", "Coin"}} is an object and {"Glass_1"}
    // an array with one entry, which is what the list fields need.
    nlohmann::json manager = {
        {"type", "SoundManager"},
        {"_bgmSource", "SoundManager/Music"},
        {"_sfxSource", "SoundManager/Sfx"},
        {"_backgroundMusic", {{"Clip", "Tune"}}},  // a Sound in full, or only its clip's name:
        {"_button", "Button"},
        {"_coin", {{"Clip", "Coin"}}},
        {"_gameOver", "GameOver"},
        {"_win", "Win"},
        {"_rewarded", "Rewarded"},
        {"_countdown", "Countdown"},
        {"_teleport", "Teleport"},
        {"_death", "Death"},
        {"_glass", {"Glass_1"}},
        {"_camera", "Camera"},
        {"_warning", "Warning"},
        {"_footsteps", {"Footstep_1"}},
        {"_hits", {"Hit_1"}},
        {"_dizzySound", "Dizzy"},
        {"_wearSound", "Wear"},
    };
    // playOnAwake is off so that the voices recorded by the backend come from the calls a test
    // makes, not from loading the scene.
    auto source = [](const char* name) {
        return nlohmann::json{{"name", name}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}};
    };
    // The order matters: a test further down changes the music source as child 0.
    nlohmann::json children = {source("Music"), source("Sfx")};
    if (withSpecialSource) {
        // The reference and the child are added together, so leaving them out gives a manager with
        // no special source instead of a path that leads nowhere.
        manager["_specialSfxSource"] = "SoundManager/Special";
        children.push_back(source("Special"));
    }
    // Merged last, so a test can replace any default above. The merge is shallow: a given field
    // replaces the whole old value. update() throws on something that is not an object, hence the
    // check.
    if (fields.is_object()) manager.update(fields);
    const nlohmann::json scene = {
        {"objects", {{{"name", "SoundManager"}, {"components", {manager}}, {"children", children}}}}};
    return scene.dump();
}

// Runs the real manager in a real world whose audio goes to the silent backend, which records each
// voice it is asked to start. A test usually stores settings, calls Load, plays something, then
// reads `heard` or the sources. References to the manager and its sources belong to the current
// world and must not be used after NewWorld.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Component types and clips are registered before a scene is loaded, because the scene
        // file refers to both by name.
        game::RegisterGameAudioComponents();
        // Our own short clips, not the synthesised ones.
        for (const char* name : {"Tune", "Button", "Coin", "GameOver", "Win", "Rewarded", "Countdown", "Teleport",
                                 "Death", "Glass_1", "Glass_2", "Camera", "Warning", "Footstep_1", "Hit_1", "Hit_2",
                                 "Dizzy", "Wear", "Pickup"})
            AudioClips::Register(name, MakeClip(name, kClipSeconds));
        NewWorld();
    }
    // Ends the world while the scoped clips, haptics and temporary folder still exist, so that
    // objects shutting down can still use them.
    void TearDown() override { world.reset(); }

    // A fresh run of the app: a new world, the preferences read back from their file.
    void NewWorld() {
        // The old world goes before the file is read, so whatever its objects do while shutting
        // down cannot overwrite the values just loaded.
        world.reset();
        Preferences::Shared().Load();
        world = std::make_unique<World>();
        world->SetSceneLoader([](World& w, const std::string& path) { return LoadSceneFile(w, path); });
        // The backend belongs to this world's audio system, so the pointer has to be fetched again
        // for each new world; the old one dangles after the reset.
        heard = AudioSystem::Of(testing_support::SetUpTestWorld(*world)).Silent();
    }
    // Loads the scene and runs the first frame (the manager applies its settings before it).
    SoundManager& Load(const std::string& scene = ManagerScene()) {
        // The scene goes through a file, so the manager's fields are read by the same loader as a
        // real scene and can be read again on a reload.
        EXPECT_TRUE(world->LoadMainScene(scenes.Write(scene)));
        Frames(1);
        // The reference stays good across ReloadMainScene, since the first manager outlives the
        // reload, but not across NewWorld.
        return *SoundManager::Instance();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Step(kFrame);
    }
    AudioSource& Source(const std::string& name) const {
        // The child must exist: asking for "Special" needs a scene made with the special source.
        return *world->Find("SoundManager/" + name)->GetComponent<AudioSource>();
    }
    // The fallback of -1 keeps a key that was never written apart from a stored 0.
    static int StoredInt(const char* key) { return Preferences::Shared().GetInt(key, -1); }
    static void StoreInt(const char* key, int value) {
        // Setting alone changes the value in memory; the save is what lets it survive NewWorld,
        // which reads the file again.
        Preferences::Shared().SetInt(key, value);
        Preferences::Shared().Save();
    }
    // The start volumes of the voices started since `from`, oldest first.
    std::vector<float> StartVolumes(std::size_t from = 0) const {
        // The backend's list keeps voices in the order they started, so a position here tells
        // which call made the voice. A `from` at or past the end gives an empty result.
        std::vector<float> volumes;
        for (std::size_t i = from; i < heard->Voices().size(); ++i) volumes.push_back(heard->Voices()[i].startVolume);
        return volumes;
    }

    testing_support::ScopedAudioClips clips;
    testing_support::ScopedHaptics haptics;
    data_test::TempDataFolder folder;
    data_test::SceneFiles scenes;
    // Declared after the scoped helpers, so it is destroyed before them even without TearDown.
    std::unique_ptr<World> world;
    SilentBackend* heard = nullptr;
};

// ---------------------------------------------------------------- the limit and the volume scaling

TEST_F(SoundManagerTest, EighthCopyWithinHalfAClipIsSkippedAndEachCopyIsQuieter) {
    SoundManager& manager = Load();
    // A record of the test's own, not the manager's coin, so its count starts at zero and can be
    // read directly.
    auto sound = std::make_shared<Sound>(AudioClips::Find("Coin"));
    // No frame is stepped between the calls, so no copy can be released and all eight compete for
    // the limit of seven.
    for (int i = 0; i < 8; ++i) manager.PlaySound(sound);

    EXPECT_EQ(sound->SimultaneousPlayCount, 7);
    const std::vector<float> volumes = StartVolumes();
    ASSERT_EQ(volumes.size(), 7u) << "the eighth copy is skipped, not played quieter";
    // The nth overlapping copy plays at 1/n: 1, 0.5, 0.333 and so on down to about 0.143 for the
    // seventh.
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(volumes[i], 1.0f / static_cast<float>(i + 1)) << "copy " << i + 1;
}

TEST_F(SoundManagerTest, CopiesAreReleasedAfterHalfTheirClipInScaledTime) {
    SoundManager& manager = Load();
    auto sound = std::make_shared<Sound>(AudioClips::Find("Coin"));
    for (int i = 0; i < 7; ++i) manager.PlaySound(sound);

    // The release is timed by the world's clock, so one frame either side of 0.25 s decides: 14/60
    // is 0.233 and 15/60 is 0.25.
    Frames(14);  // 0.233 s: still within half the clip
    EXPECT_EQ(sound->SimultaneousPlayCount, 7);
    manager.PlaySound(sound);
    EXPECT_EQ(heard->Voices().size(), 7u) << "still at the limit";

    Frames(1);  // 0.25 s
    // The seven copies started together, so they are released together.
    EXPECT_EQ(sound->SimultaneousPlayCount, 0) << "released after half the clip, not its whole length";
    manager.PlaySound(sound);
    ASSERT_EQ(heard->Voices().size(), 8u);
    EXPECT_FLOAT_EQ(heard->Voices().back().startVolume, 1.0f) << "the first copy again: full scale";

    // At half speed the same wait takes twice as many frames.
    world->Time().timeScale = 0.5f;
    // Twenty frames at half speed are 0.167 s of game time, though 0.333 s of unscaled time, which
    // would already have released the copy.
    Frames(20);
    EXPECT_EQ(sound->SimultaneousPlayCount, 1);
    // Now 31 frames, or 0.258 s of game time: one frame beyond the exact 0.25 s, so rounding
    // cannot decide the result.
    Frames(11);
    EXPECT_EQ(sound->SimultaneousPlayCount, 0);
}

TEST_F(SoundManagerTest, TheLimitIsPerSoundRecordAcrossAllCallers) {
    SoundManager& manager = Load(ManagerScene({{"_maxSimultaneousSounds", 2}}));
    for (int i = 0; i < 3; ++i) manager.PlayCoinSound();
    for (int i = 0; i < 3; ++i) manager.PlayWinSound();
    // The third call of each kind is skipped. The first win plays at full volume although the
    // coins have reached their limit, so the count belongs to the record, not to the manager as a
    // whole.
    EXPECT_EQ(StartVolumes(), (std::vector<float>{1.0f, 0.5f, 1.0f, 0.5f}));
}

TEST_F(SoundManagerTest, AClipPlayedDirectlyIsNeverLimitedNorScaled) {
    SoundManager& manager = Load();
    // This overload takes a bare clip, which carries no play count. Ten calls are more than the
    // default limit of seven, so a limit would show up as missing voices.
    for (int i = 0; i < 10; ++i) manager.PlaySound(AudioClips::Find("Pickup"));
    EXPECT_EQ(StartVolumes(), std::vector<float>(10, 1.0f));
}

TEST_F(SoundManagerTest, WithoutAutoScaleEveryCopyPlaysAtTheGivenScale) {
    SoundManager& manager = Load();
    for (int i = 0; i < 3; ++i) manager.PlayHitSound(false, false, 0.8f);
    // With scaling the three would be 0.8, 0.4 and about 0.267. Three copies also stay under the
    // default limit, so none is skipped.
    EXPECT_EQ(StartVolumes(), std::vector<float>(3, 0.8f));
}

// Each named effect, called with its defaults, plays its own sound on its source at its
// scale for the first copy and at half of that for an overlapping second one.
TEST_F(SoundManagerTest, NamedEffectsPlayTheirSoundOnTheirSourceAtTheirScale) {
    struct Case {
        const char* name;
        // A small lambda and not a pointer to the method: a member pointer drops default
        // arguments, and the defaults are what this table checks.
        void (*play)(SoundManager&);
        const char* clip;
        bool special;
        float scale;
    };
    const Case cases[] = {
        {"PlayFootstepSound", [](SoundManager& m) { m.PlayFootstepSound(); }, "Footstep_1", true, 1.0f},
        {"PlayDeathSound", [](SoundManager& m) { m.PlayDeathSound(); }, "Death", false, 1.0f},
        {"PlayCountdownSound", [](SoundManager& m) { m.PlayCountdownSound(); }, "Countdown", false, 1.0f},
        {"PlayTeleportSound", [](SoundManager& m) { m.PlayTeleportSound(); }, "Teleport", false, 1.0f},
        {"PlayLoseSound", [](SoundManager& m) { m.PlayLoseSound(); }, "GameOver", false, 1.0f},
        {"PlayCameraSound", [](SoundManager& m) { m.PlayCameraSound(); }, "Camera", false, 1.0f},
        {"PlayWarningSound", [](SoundManager& m) { m.PlayWarningSound(); }, "Warning", false, 1.0f},
        {"PlayWinSound", [](SoundManager& m) { m.PlayWinSound(); }, "Win", false, 1.0f},
        {"PlayGlassSound", [](SoundManager& m) { m.PlayGlassSound(); }, "Glass_1", false, 0.5f},
        {"PlayHitSound", [](SoundManager& m) { m.PlayHitSound(); }, "Hit_1", false, 0.3f},
        {"PlayCoinSound", [](SoundManager& m) { m.PlayCoinSound(); }, "Coin", false, 1.0f},
        {"PlayDizzySound", [](SoundManager& m) { m.PlayDizzySound(); }, "Dizzy", false, 1.0f},
        {"PlayWearSound", [](SoundManager& m) { m.PlayWearSound(); }, "Wear", false, 1.0f},
    };
    SoundManager& manager = Load();
    // The cases share one manager and one frame. That works because each plays a different record,
    // so an earlier case cannot make a later one quieter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Voices accumulate over the cases, so each case looks at the two added after this index.
        const std::size_t before = heard->Voices().size();
        const int specialBefore = Source("Special").VoiceCount();
        c.play(manager);
        c.play(manager);
        ASSERT_EQ(heard->Voices().size(), before + 2);
        EXPECT_EQ(heard->Voices()[before].clip, c.clip);
        EXPECT_EQ(heard->Voices()[before + 1].clip, c.clip);
        EXPECT_FLOAT_EQ(heard->Voices()[before].startVolume, c.scale);
        // The effect's own scale is divided by the copy number: glass goes from 0.5 to 0.25, a hit
        // from 0.3 to 0.15.
        EXPECT_FLOAT_EQ(heard->Voices()[before + 1].startVolume, c.scale / 2);
        // Checked for the ordinary effects too, where the special source must gain nothing;
        // otherwise a sound sent to the wrong source would go unseen.
        EXPECT_EQ(Source("Special").VoiceCount() - specialBefore, c.special ? 2 : 0);
    }
}

TEST_F(SoundManagerTest, SpecialSoundsFallBackToTheEffectSourceWithoutASpecialSource) {
    SoundManager& manager = Load(ManagerScene(nlohmann::json::object(), false));
    // A footstep is used because it is the one effect in the table above that plays on the special
    // source.
    manager.PlayFootstepSound();
    EXPECT_EQ(Source("Sfx").VoiceCount(), 1);
}

TEST_F(SoundManagerTest, RandomEffectsPickFromTheWholeList) {
    // The limit is raised because 100 hits are played in one frame; with the default, each of the
    // two sounds would stop after seven copies.
    SoundManager& manager = Load(ManagerScene({{"_maxSimultaneousSounds", 1000}, {"_hits", {"Hit_1", "Hit_2"}}}));
    // A fixed seed makes the picks the same on each run, so the bounds below cannot fail by chance
    // on one run and pass on the next.
    Random::InitState(7);
    for (int i = 0; i < 100; ++i) manager.PlayHitSound();
    int first = 0;
    // The comparison adds 1 or 0. A pick stuck on one entry would give 0 or 100, both well outside
    // the 25 to 75 band.
    for (const HeardVoice& voice : heard->Voices()) first += voice.clip == "Hit_1";
    EXPECT_GT(first, 25);
    EXPECT_LT(first, 75);
}

TEST_F(SoundManagerTest, WithSoundOffNothingPlaysAndNoCountChanges) {
    SoundManager& manager = Load();
    manager.SetSoundOn(false);
    auto sound = std::make_shared<Sound>(AudioClips::Find("Coin"));
    // Three ways in are tried: a record, a named effect and a bare clip. The setting has to stop
    // each of them.
    manager.PlaySound(sound);
    manager.PlayWinSound();
    manager.PlaySound(AudioClips::Find("Pickup"));
    // A silent call must not take up a place, or sounds played right after switching back on would
    // start quieter or be skipped.
    EXPECT_EQ(sound->SimultaneousPlayCount, 0);
    EXPECT_TRUE(heard->Voices().empty());
}

TEST_F(SoundManagerTest, ASoundWithoutAClipIsIgnoredQuietly) {
    // Two forms of nothing: a record whose clip is null, and a null in place of the record itself.
    SoundManager& manager = Load(ManagerScene({{"_coin", {{"Clip", nullptr}}}, {"_win", nullptr}}));
    // Starts after Load, so the log holds what the play calls say and not messages from loading.
    LogCapture log;
    auto empty = std::make_shared<Sound>();
    manager.PlaySound(empty);
    manager.PlayCoinSound();
    manager.PlayWinSound();
    EXPECT_EQ(empty->SimultaneousPlayCount, 0);
    EXPECT_TRUE(heard->Voices().empty());
    EXPECT_TRUE(log.All().empty());
}

TEST_F(SoundManagerTest, ACopyCutShortByTheManagerGoingAwayGivesItsCountBack) {
    SoundManager& manager = Load();
    auto sound = std::make_shared<Sound>(AudioClips::Find("Coin"));
    manager.PlaySound(sound);
    manager.PlaySound(sound);
    manager.Object()->SetActive(false);  // its routines stop with it
    // No frame is stepped, so the counts are returned as the routines stop. Were they not, the
    // record, which outlives the manager here, would stay at 2, and later copies would be quieter
    // for good.
    EXPECT_EQ(sound->SimultaneousPlayCount, 0);
}

// ---------------------------------------------------------------- settings

TEST_F(SoundManagerTest, FirstRunReadsEverySettingAsOnAndStoresThemBeforeTheFirstFrame) {
    SoundManager& manager = Load();
    // StoredInt gives -1 for a missing key, so a 1 here shows the default was written and not
    // merely assumed.
    for (const char* key : {SoundManager::PpkMusic, SoundManager::PpkSound, SoundManager::PpkHaptics,
                            SoundManager::PpkNotifications})
        EXPECT_EQ(StoredInt(key), 1) << key;
    EXPECT_TRUE(manager.SoundEnabled);
    EXPECT_TRUE(manager.HapticsEnabled);
    EXPECT_TRUE(manager.NotificationsEnabled);
    EXPECT_FALSE(Source("Music").mute);
    EXPECT_FALSE(Source("Sfx").mute);
    // Written to the file, not only held in memory.
    Preferences onDisk(folder.Path());
    // A second Preferences object on the same folder has nothing in memory, so what it returns
    // must come from the file.
    ASSERT_TRUE(onDisk.Load());
    // The key is spelt out rather than taken from the constant: renaming the stored key would lose
    // settings saved by earlier runs.
    EXPECT_EQ(onDisk.GetInt("NotificationsPreference", -1), 1);
}

TEST_F(SoundManagerTest, AFirstRunWritesItsFourSettingsInOneSave) {
    // Every write fails here, and each failed one says so in a line of its own.
    testing_support::ScopedAtomicWriteFault failing(engine::testing::AtomicWriteStep::AfterTempWritten);
    LogCapture log;
    Load();
    // Saving after each setting would log four errors here, one for each failed write.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "one save for the four settings, each an fsync";
}

// A start that finds all four settings stored as it would store them changes nothing, so
// it writes nothing: no save (each is an fsync) in the first frame of every later run.
TEST_F(SoundManagerTest, AStartThatFindsItsSettingsStoredWritesNothing) {
    // All on, all off and a mixture, so neither a forced default nor two swapped keys can pass
    // unnoticed.
    const std::vector<std::vector<int>> storedSets = {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 1, 0, 1}};
    const char* keys[] = {SoundManager::PpkMusic, SoundManager::PpkSound, SoundManager::PpkHaptics,
                          SoundManager::PpkNotifications};
    for (const std::vector<int>& stored : storedSets) {
        SCOPED_TRACE(::testing::PrintToString(stored));
        for (std::size_t k = 0; k < 4; ++k) Preferences::Shared().SetInt(keys[k], stored[k]);
        ASSERT_TRUE(Preferences::Shared().Save());
        const auto written = std::filesystem::last_write_time(Preferences::Shared().FilePath());
        // A new run after the save, so the manager finds these values as read from the file.
        NewWorld();
        {
            testing_support::ScopedAtomicWriteFault failing(engine::testing::AtomicWriteStep::AfterTempWritten);
            LogCapture log;
            Load();
            // Two more frames, to catch a save put off until after the first one.
            Frames(2);
            // A save tried here fails and logs an error, so an empty log means none was attempted.
            // The file time alone could miss one, as a failed write leaves the old file in place.
            EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << "a save was tried";
        }
        EXPECT_EQ(std::filesystem::last_write_time(Preferences::Shared().FilePath()), written);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(StoredInt(keys[k]), stored[k]) << keys[k];
        // Ends this round's manager before the next set of values is stored under it.
        NewWorld();
    }
}

TEST_F(SoundManagerTest, EachSettingIsStoredAsZeroOrOneUnderItsKeyAndToggles) {
    struct Case {
        const char* key;
        void (SoundManager::*set)(bool);
        bool (SoundManager::*isOff)() const;
        void (SoundManager::*toggle)();
        // Null for the music: with the music tied to the sound setting, its enabled flag depends
        // on that setting too and does not simply mirror its own key.
        bool SoundManager::*mirror;
    };
    const Case cases[] = {
        {"MusicPreference", &SoundManager::SetMusicOn, &SoundManager::IsMusicOff, &SoundManager::ToggleMusic, nullptr},
        {"SoundPreference", &SoundManager::SetSoundOn, &SoundManager::IsSoundOff, &SoundManager::ToggleSound,
         &SoundManager::SoundEnabled},
        {"HapticsPreference", &SoundManager::SetHapticsOn, &SoundManager::IsHapticsOff, &SoundManager::ToggleHaptics,
         &SoundManager::HapticsEnabled},
        {"NotificationsPreference", &SoundManager::SetNotificationsOn, &SoundManager::IsNotificationsOff,
         &SoundManager::ToggleNotifications, &SoundManager::NotificationsEnabled},
    };
    SoundManager& manager = Load();
    // Each case goes off, on, off. The second toggle shows that it flips the setting instead of
    // just turning it on, and the cases end with their setting off, so later ones run with the
    // earlier settings off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        (manager.*c.set)(false);
        EXPECT_EQ(StoredInt(c.key), 0);
        EXPECT_TRUE((manager.*c.isOff)());
        if (c.mirror) {
            EXPECT_FALSE(manager.*c.mirror);
        }
        (manager.*c.toggle)();
        EXPECT_EQ(StoredInt(c.key), 1);
        EXPECT_FALSE((manager.*c.isOff)());
        if (c.mirror) {
            EXPECT_TRUE(manager.*c.mirror);
        }
        (manager.*c.toggle)();
        EXPECT_EQ(StoredInt(c.key), 0);
    }
}

TEST_F(SoundManagerTest, ANewRunReadsTheStoredSettingsBack) {
    Load().SetSoundOn(false);
    SoundManager::Instance()->SetHapticsOn(false);
    // Written last: the two setters above also store values, and this one has to be in the file
    // when the next run starts.
    StoreInt("NotificationsPreference", 2);  // anything but 0 reads as on

    NewWorld();
    SoundManager& manager = Load();
    EXPECT_TRUE(manager.IsSoundOff());
    EXPECT_FALSE(manager.SoundEnabled);
    EXPECT_TRUE(Source("Sfx").mute);
    EXPECT_TRUE(Source("Special").mute);
    EXPECT_FALSE(manager.HapticsEnabled);
    // The setting is passed on to the platform's haptics at start, not only when it is changed.
    EXPECT_FALSE(Haptics::Enabled());
    EXPECT_TRUE(manager.NotificationsEnabled);
    // The stored 2 was read as on and written back as 1, so a start does save when a value differs
    // from the form the manager stores.
    EXPECT_EQ(StoredInt("NotificationsPreference"), 1) << "the manager writes only 0 and 1";
}

TEST_F(SoundManagerTest, ToggleSoundStoresZeroAndMutesBothEffectSources) {
    StoreInt("SoundPreference", 1);
    SoundManager& manager = Load();
    manager.ToggleSound();
    EXPECT_EQ(StoredInt("SoundPreference"), 0);
    EXPECT_TRUE(Source("Sfx").mute);
    EXPECT_TRUE(Source("Special").mute);
    // The scene leaves MusicUsedAsSound at its default of true, which ties the two together.
    EXPECT_TRUE(Source("Music").mute) << "the music follows the sound setting";
}

// ---------------------------------------------------------------- music tied to the sound setting

TEST_F(SoundManagerTest, MusicUsedAsSoundFollowsTheSoundSettingAtStart) {
    // The two settings disagree on purpose: the music is unmuted although its own key says off, so
    // the sound setting must be the one in charge.
    StoreInt("MusicPreference", 0);
    StoreInt("SoundPreference", 1);
    SoundManager& manager = Load();
    EXPECT_FALSE(Source("Music").mute);
    EXPECT_TRUE(manager.MusicEnabled);
}

TEST_F(SoundManagerTest, MusicUsedAsSoundStaysMutedWhileSoundIsOff) {
    SoundManager& manager = Load();
    manager.SetSoundOn(false);
    // Turning the music on must not get round the sound setting while the two are tied.
    manager.SetMusicOn(true);
    EXPECT_TRUE(Source("Music").mute);
    EXPECT_FALSE(manager.MusicEnabled);
}

TEST_F(SoundManagerTest, OwnMusicSettingWhenNotUsedAsSound) {
    StoreInt("MusicPreference", 0);
    SoundManager& manager = Load(ManagerScene({{"MusicUsedAsSound", false}}));
    // Muted by its own stored 0 while the sound is on, the opposite of what the tied setup gives
    // for the same value.
    EXPECT_TRUE(Source("Music").mute);
    manager.SetSoundOn(false);
    manager.SetMusicOn(true);
    EXPECT_FALSE(Source("Music").mute) << "the sound setting leaves the music alone";
    EXPECT_TRUE(manager.MusicAllowed());
}

TEST_F(SoundManagerTest, MusicStatesFollowPauseResumeAndStop) {
    SoundManager& manager = Load();
    AudioSource& music = Source("Music");
    manager.PauseMusic();
    // Pausing before anything plays must not leave the state at Paused, or the next resume would
    // try to unpause a voice that was never started.
    EXPECT_EQ(manager.MusicState(), PlayingState::Stopped) << "nothing to pause";
    EXPECT_TRUE(heard->Voices().empty());

    manager.ResumeMusic();
    EXPECT_EQ(manager.MusicState(), PlayingState::Playing);
    ASSERT_EQ(heard->Voices().size(), 1u);
    EXPECT_EQ(heard->Voices()[0].clip, "Tune");
    // The scene's source does not ask for looping, so the manager has to turn it on when it starts
    // the tune.
    EXPECT_TRUE(heard->Voices()[0].loop);
    EXPECT_TRUE(music.IsPlaying());

    manager.ResumeMusic();
    EXPECT_EQ(heard->Voices().size(), 1u) << "already playing: not started again";

    manager.PauseMusic();
    EXPECT_EQ(manager.MusicState(), PlayingState::Paused);
    EXPECT_TRUE(music.IsPaused());
    manager.ResumeMusic();
    EXPECT_EQ(manager.MusicState(), PlayingState::Playing);
    EXPECT_TRUE(music.IsPlaying());
    // A restart would add a second voice and begin the tune again; an unpause keeps the first one.
    EXPECT_EQ(heard->Voices().size(), 1u) << "unpaused, not restarted";

    manager.StopMusic();
    EXPECT_EQ(manager.MusicState(), PlayingState::Stopped);
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(SoundManagerTest, MusicOperationsDoNothingWhileMusicIsNotAllowed) {
    SoundManager& manager = Load();
    manager.ResumeMusic();
    manager.SetSoundOn(false);
    manager.StopMusic();
    manager.PauseMusic();
    // The voice runs on muted, and the state still says Playing. A refused stop or pause must
    // leave state and source in agreement.
    EXPECT_EQ(manager.MusicState(), PlayingState::Playing);
    EXPECT_FALSE(Source("Music").IsPaused());

    manager.SetSoundOn(true);
    // Stopped while the sound is on, so that the refused resume below has a stopped source to
    // leave alone.
    manager.StopMusic();
    manager.SetSoundOn(false);
    manager.ResumeMusic();
    EXPECT_EQ(manager.MusicState(), PlayingState::Stopped);
    EXPECT_FALSE(Source("Music").IsPlaying());
}

TEST_F(SoundManagerTest, ToggleMusicPausesAndResumesTheMusic) {
    // Untied from the sound, so the music's own setting decides and the toggle has an effect.
    SoundManager& manager = Load(ManagerScene({{"MusicUsedAsSound", false}}));
    manager.ResumeMusic();
    manager.ToggleMusic();
    EXPECT_EQ(StoredInt("MusicPreference"), 0);
    EXPECT_TRUE(Source("Music").mute);
    // Turning the music off pauses it as well as muting it, so turning it on again goes on with
    // the tune.
    EXPECT_EQ(manager.MusicState(), PlayingState::Paused);

    manager.ToggleMusic();
    EXPECT_EQ(StoredInt("MusicPreference"), 1);
    EXPECT_FALSE(Source("Music").mute);
    EXPECT_EQ(manager.MusicState(), PlayingState::Playing);
    EXPECT_TRUE(Source("Music").IsPlaying());
}

TEST_F(SoundManagerTest, MuteOperationsTouchOnlyTheirSource) {
    SoundManager& manager = Load();
    manager.MuteSound();
    // MuteSound acts on the special source alone; SetSoundOn is the call that mutes both effect
    // sources.
    EXPECT_TRUE(Source("Special").mute);
    EXPECT_FALSE(Source("Sfx").mute);
    manager.UnmuteSound();
    EXPECT_FALSE(Source("Special").mute);

    manager.SetSoundOn(false);
    manager.UnmuteMusic();
    EXPECT_FALSE(Source("Music").mute) << "unconditionally";
    manager.MuteMusic();
    EXPECT_TRUE(Source("Music").mute);
}

// ---------------------------------------------------------------- haptics

TEST_F(SoundManagerTest, HapticsAreFeltOnlyWhileTheSettingIsOn) {
    SoundManager& manager = Load();
    manager.Vibrate(HapticType::Medium);
    manager.SetHapticsOn(false);
    manager.Vibrate(HapticType::Light);
    manager.ToggleHaptics();
    manager.Vibrate(HapticType::Light);
    // Two light impacts were asked for and one is listed: the one made while the setting was off
    // is dropped, not kept for later.
    EXPECT_EQ(Haptics::Impacts(), (std::vector<HapticType>{HapticType::Medium, HapticType::Light}));
}

// ---------------------------------------------------------------- one manager per run

TEST_F(SoundManagerTest, LastLevelAndTheSourcesSurviveAReload) {
    SoundManager& manager = Load(ManagerScene({{"LastLevel", 9}}));
    EXPECT_EQ(manager.LastLevel, 9);
    // Differs from both the authored 9 and the default -1, so the value found after the reload
    // tells which manager it came from.
    manager.LastLevel = 3;
    manager.SetSoundOn(false);

    world->ReloadMainScene();
    // The reload takes effect at the end of the first frame, and the copy it brings in runs in the
    // second.
    Frames(2);
    // An ASSERT, because `manager` would dangle if the first instance had been replaced and the
    // checks below go through it.
    ASSERT_EQ(SoundManager::Instance(), &manager);
    EXPECT_EQ(world->FindObjectsOfType<SoundManager>().size(), 1u) << "the reloaded scene's copy is gone";
    EXPECT_EQ(manager.LastLevel, 3) << "the copy's authored value is ignored";
    EXPECT_TRUE(manager.IsSoundOff());
    manager.SetSoundOn(true);
    manager.PlayCoinSound();
    // Shows that the surviving manager still holds a live source; the children have to come
    // through the reload with it.
    EXPECT_EQ(Source("Sfx").VoiceCount(), 1);
}

TEST_F(SoundManagerTest, WithTheSoundOffAReloadPlaysNotOneFrameOfTheCopysMusic) {
    // The main scene's music source starts playing as it loads, in every copy.
    nlohmann::json scene = nlohmann::json::parse(ManagerScene());
    scene["objects"][0]["components"][0]["MusicUsedAsSound"] = true;
    // Child 0 is the music source. It is set to start by itself, so a reloaded copy makes its own
    // voice without asking the manager.
    scene["objects"][0]["children"][0]["components"][0].update({{"playOnAwake", true}, {"loop", true}, {"clip", "Tune"}});
    SoundManager& manager = Load(scene.dump());
    manager.SetSoundOn(false);
    // Counts looping voices among those that can be heard. The music is the one looping sound
    // here, and a muted voice is not counted.
    auto music = [&] {
        int playing = 0;
        for (const auto& voice : heard->Audible()) playing += voice.loop ? 1 : 0;
        return playing;
    };
    ASSERT_EQ(music(), 0);
    // A second round, because the surviving manager has by then been through a reload with its
    // sound off.
    for (int reload = 0; reload < 2; ++reload) {
        world->ReloadMainScene();
        for (int frame = 0; frame < 3; ++frame) {
            Frames(1);  // the first one ends with the reload, the next one runs the doomed copy
            EXPECT_EQ(music(), 0) << "reload " << reload << ", frame " << frame;
        }
    }
    manager.SetSoundOn(true);
    // Exactly one: none would mean the original music was lost, two that a copy's music was still
    // running.
    EXPECT_EQ(music(), 1) << "the instance's own music plays on once the sound is on";
}

TEST_F(SoundManagerTest, NewManagerStartsWithNoLevelAndTheDefaults) {
    // No scene has been loaded, so Instance() must provide a manager by itself, with neither
    // sources nor sounds assigned.
    SoundManager& manager = *SoundManager::Instance();
    EXPECT_EQ(manager.LastLevel, -1);
    EXPECT_TRUE(manager.MusicUsedAsSound);
    EXPECT_EQ(manager.MaxSimultaneousSounds(), 7);
    EXPECT_EQ(manager.MusicState(), PlayingState::Stopped);
    // Lets the new manager go through its start without sources before anything is played.
    Frames(1);
    manager.PlayCoinSound();  // no sources, no sounds: nothing to hear, nothing to fail
    manager.ResumeMusic();
    EXPECT_TRUE(heard->Voices().empty());
}

}  // namespace
