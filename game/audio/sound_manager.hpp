// SoundManager: the background music, the sound effects, the haptics and the
// four player settings (music, sound, haptics, notifications), kept as 0/1 in
// the preferences store. One instance for the whole run (a persistent
// singleton), so it also carries LastLevel, the level loader's cached level
// index, across reloads of the main scene.
//
// Each effect is a shared Sound record. At most _maxSimultaneousSounds copies
// of one record play together, each further copy more quietly (1, 1/2, 1/3...
// of its volume scale), and a copy counts as playing for half its clip's
// length. When MusicUsedAsSound is set the music follows the sound setting
// instead of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/platform/haptics.hpp"
#include "game/audio/sound.hpp"
#include "game/framework/persistent_singleton.hpp"

// The sound manager's named effects, written once: EFFECT(operation, sound it plays,
// default isSpecialSound, default maxVolumeScale). A list stands for one of its
// entries picked at random anew for each play.
#define BOBBIN_SOUND_MANAGER_EFFECTS(EFFECT) \
    EFFECT(PlayFootstepSound, RandomOf(_footsteps), true, 1.0f) /* on the special source if any */ \
    EFFECT(PlayDeathSound, _death, false, 1.0f) \
    EFFECT(PlayCountdownSound, _countdown, false, 1.0f) \
    EFFECT(PlayTeleportSound, _teleport, false, 1.0f) \
    EFFECT(PlayLoseSound, _gameOver, false, 1.0f) /* the level failed */ \
    EFFECT(PlayCameraSound, _camera, false, 1.0f) \
    EFFECT(PlayWarningSound, _warning, false, 1.0f) \
    EFFECT(PlayWinSound, _win, false, 1.0f) /* the level complete */ \
    EFFECT(PlayGlassSound, RandomOf(_glass), false, 0.5f) \
    EFFECT(PlayHitSound, RandomOf(_hits), false, 0.3f) \
    EFFECT(PlayCoinSound, _coin, false, 1.0f) \
    EFFECT(PlayDizzySound, _dizzySound, false, 1.0f) \
    EFFECT(PlayButtonSound, _button, false, 1.0f) /* a button pressed and released on it */ \
    EFFECT(PlaySwitchSound, _switch, false, 1.0f) /* the latch of a settings switch flipped */ \
    EFFECT(PlayTapSound, _tap, false, 1.0f) /* the tick of a scissor tapped */ \
    EFFECT(PlayCutSound, _cut, false, 1.0f) /* the snip of a rope cut */ \
    EFFECT(PlayWrongHitSound, _wrongHit, false, 1.0f) /* the bump of a scissor turned back */ \
    EFFECT(PlayWearSound, _wearSound, false, 1.0f) /* putting on an item */

#define BOBBIN_SOUND_MANAGER_EFFECT(operation, sound, special, scale) \
    void operation(bool isSpecialSound = special, bool autoScaleVolume = true, float maxVolumeScale = scale) { \
        PlaySound(sound, isSpecialSound, autoScaleVolume, maxVolumeScale); \
    }

// State of the background music.
enum class PlayingState : std::int32_t { Playing = 0, Paused = 1, Stopped = 2 };

class SoundManager : public Halvane::Scripts::Managers::PersistentSingleton<SoundManager> {
public:
    // Preference keys of the settings: integers, 1 on, 0 off, 1 when absent.
    static constexpr const char* PpkMusic = "MusicPreference";
    static constexpr const char* PpkSound = "SoundPreference";
    static constexpr const char* PpkHaptics = "HapticsPreference";
    static constexpr const char* PpkNotifications = "NotificationsPreference";

    std::int32_t LastLevel = -1;        // the level loader's cached level index; -1 for none
    bool MusicUsedAsSound = true;       // the music follows the sound setting instead of the music setting
    bool MusicEnabled = true;           // music allowed (when MusicUsedAsSound is off)
    bool SoundEnabled = true;           // effects allowed; also the music when MusicUsedAsSound is on
    bool HapticsEnabled = true;         // mirror of the haptics setting
    bool NotificationsEnabled = true;   // mirror of the notifications setting
    // Optional source for special sounds (unlocks, rewards); the scene's mixing ducks the rest under it.
    engine::Ref<engine::AudioSource> _specialSfxSource;

    // The base step; a copy brought by a reload then silences its own sources at once,
    // so not one frame of its music is heard before it goes. The instance clicks for
    // every button of its world that a press clicks (a settings switch with its own latch).
    void Awake() override;
    // Applies the stored settings before the first frame: music, sound, haptics, notifications.
    void Start() override;

    // ---- Settings
    // True when the setting's stored value is 0 (absent counts as 1).
    bool IsMusicOff() const;
    bool IsSoundOff() const;
    bool IsHapticsOff() const;
    bool IsNotificationsOff() const;
    // Stores 1 under "MusicPreference" (0 when off); mutes the music source when off or MusicEnabled is off.
    void SetMusicOn(bool isOn);
    // Stores the sound setting, sets SoundEnabled and mutes both effect sources when off;
    // with MusicUsedAsSound also sets MusicEnabled and mutes the music source when off.
    void SetSoundOn(bool isOn);
    // Stores the haptics setting and switches the haptics service on or off.
    void SetHapticsOn(bool isOn);
    // Stores the notifications setting (nothing else acts on it).
    void SetNotificationsOn(bool isOn);
    // Flips the music setting, pausing the music when it is turned off and resuming it when turned back on.
    void ToggleMusic();
    // Flip their setting: off becomes on, on becomes off.
    void ToggleSound();
    void ToggleHaptics();
    void ToggleNotifications();

    // ---- Sound effects (volume scales are fractions of the source's volume)
    // Each named effect, Play...Sound(isSpecialSound, autoScaleVolume, maxVolumeScale), plays its
    // sound through PlaySound with those arguments; the list gives its sound and its defaults.
    BOBBIN_SOUND_MANAGER_EFFECTS(BOBBIN_SOUND_MANAGER_EFFECT)
    // Plays one copy of sound unless sound is off, it has no clip or its limit is reached
    // (at maxVolumeScale / copies playing when autoScaleVolume is set).
    void PlaySound(SoundPtr sound, bool isSpecialSound = false, bool autoScaleVolume = true,
                   float maxVolumeScale = 1.0f);
    // Plays clip as a fresh sound of its own: never limited, always at full scale.
    void PlaySound(engine::AudioClipPtr clip);
    // Mute or unmute the special source only.
    void MuteSound();
    void UnmuteSound();

    // ---- Music (PlayMusic, PauseMusic, ResumeMusic and StopMusic do nothing while music is not allowed)
    // Puts music's clip on the music source, loops it or not, plays it.
    void PlayMusic(SoundPtr music, bool loop = true);
    // Pauses the music when it is playing.
    void PauseMusic();
    // Unpauses the music, or starts the background music looping when it was stopped.
    void ResumeMusic();
    void StopMusic();
    // Mute or unmute the music source, whatever the settings.
    void MuteMusic();
    void UnmuteMusic();
    PlayingState MusicState() const { return _musicState; }
    // Whether the music may be started, paused, resumed or stopped now.
    bool MusicAllowed() const { return MusicUsedAsSound ? SoundEnabled : MusicEnabled; }

    // ---- Haptics
    // Plays that impact at once; the haptics service's own switch (SetHapticsOn) decides whether it is felt.
    void Vibrate(engine::HapticType type);

    // The largest number of copies of one sound that may play together.
    int MaxSimultaneousSounds() const { return _maxSimultaneousSounds; }

    template <class B> static void Reflect(B& t) {
        t.Field("LastLevel", &SoundManager::LastLevel);
        t.Field("MusicUsedAsSound", &SoundManager::MusicUsedAsSound);
        t.Field("MusicEnabled", &SoundManager::MusicEnabled);
        t.Field("SoundEnabled", &SoundManager::SoundEnabled);
        t.Field("HapticsEnabled", &SoundManager::HapticsEnabled);
        t.Field("NotificationsEnabled", &SoundManager::NotificationsEnabled);
        t.Field("_maxSimultaneousSounds", &SoundManager::_maxSimultaneousSounds);
        t.Field("_backgroundMusic", &SoundManager::_backgroundMusic);
        t.Field("_button", &SoundManager::_button);
        t.Field("_coin", &SoundManager::_coin);
        t.Field("_gameOver", &SoundManager::_gameOver);
        t.Field("_win", &SoundManager::_win);
        t.Field("_rewarded", &SoundManager::_rewarded);
        t.Field("_countdown", &SoundManager::_countdown);
        t.Field("_teleport", &SoundManager::_teleport);
        t.Field("_death", &SoundManager::_death);
        t.Field("_glass", &SoundManager::_glass);
        t.Field("_camera", &SoundManager::_camera);
        t.Field("_warning", &SoundManager::_warning);
        t.Field("_footsteps", &SoundManager::_footsteps);
        t.Field("_hits", &SoundManager::_hits);
        t.Field("_dizzySound", &SoundManager::_dizzySound);
        t.Field("_wearSound", &SoundManager::_wearSound);
        t.Field("_switch", &SoundManager::_switch);
        t.Field("_tap", &SoundManager::_tap);
        t.Field("_cut", &SoundManager::_cut);
        t.Field("_wrongHit", &SoundManager::_wrongHit);
        t.Field("_bgmSource", &SoundManager::_bgmSource);
        t.Field("_sfxSource", &SoundManager::_sfxSource);
        t.Field("_specialSfxSource", &SoundManager::_specialSfxSource);
        t.Operation("SetMusicOn", &SoundManager::SetMusicOn);
        t.Operation("SetSoundOn", &SoundManager::SetSoundOn);
        t.Operation("SetHapticsOn", &SoundManager::SetHapticsOn);
        t.Operation("SetNotificationsOn", &SoundManager::SetNotificationsOn);
        t.Operation("ToggleMusic", &SoundManager::ToggleMusic);
        t.Operation("ToggleSound", &SoundManager::ToggleSound);
        t.Operation("ToggleHaptics", &SoundManager::ToggleHaptics);
        t.Operation("ToggleNotifications", &SoundManager::ToggleNotifications);
        t.Operation("MuteSound", &SoundManager::MuteSound);
        t.Operation("UnmuteSound", &SoundManager::UnmuteSound);
        t.Operation("PauseMusic", &SoundManager::PauseMusic);
        t.Operation("ResumeMusic", &SoundManager::ResumeMusic);
        t.Operation("StopMusic", &SoundManager::StopMusic);
        t.Operation("MuteMusic", &SoundManager::MuteMusic);
        t.Operation("UnmuteMusic", &SoundManager::UnmuteMusic);
    }

private:
    // Stores a setting, writing the file at once unless Start holds the writes for one at its end.
    void StoreSetting(const char* key, bool isOn);
    // One copy of sound: counted at once, played, released after half its clip's length.
    engine::Routine CrPlaySound(SoundPtr sound, bool isSpecialSound, bool autoScaleVolume, float maxVolumeScale);
    // A random entry of the list (uniform, anew each time); null for an empty list.
    static SoundPtr RandomOf(const std::vector<SoundPtr>& sounds);

    // "Max number allowed of same sounds playing together"
    std::int32_t _maxSimultaneousSounds = 7;
    SoundPtr _backgroundMusic;
    SoundPtr _button;                 // a button's click
    SoundPtr _coin;
    SoundPtr _gameOver;               // level failed
    SoundPtr _win;                    // level complete
    SoundPtr _rewarded;               // no operation plays it
    SoundPtr _countdown;
    SoundPtr _teleport;
    SoundPtr _death;
    std::vector<SoundPtr> _glass;     // one picked at random per play
    SoundPtr _camera;
    SoundPtr _warning;
    std::vector<SoundPtr> _footsteps; // one picked at random per play
    std::vector<SoundPtr> _hits;      // one picked at random per play
    SoundPtr _dizzySound;
    SoundPtr _wearSound;
    SoundPtr _switch;                 // a settings switch flipped
    SoundPtr _tap;                    // a scissor tapped
    SoundPtr _cut;                    // a rope cut
    SoundPtr _wrongHit;               // a scissor turned back
    engine::Ref<engine::AudioSource> _bgmSource;
    engine::Ref<engine::AudioSource> _sfxSource;
    PlayingState _musicState = PlayingState::Stopped;
    bool _savesHeld = false;  // Start is storing the settings; it writes them once at its end
    bool _unsaved = false;    // a setting stored while the writes were held
};

#undef BOBBIN_SOUND_MANAGER_EFFECT
#undef BOBBIN_SOUND_MANAGER_EFFECTS
