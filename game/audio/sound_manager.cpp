#include "game/audio/sound_manager.hpp"

#include <utility>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/ui/button.hpp"
#include "engine/platform/preferences.hpp"
#include "game/audio/switch.hpp"

namespace {

// A missing key reads as on: a new player hears and feels everything.
bool IsOff(const char* key) { return engine::Preferences::Shared().GetInt(key, 1) == 0; }

// Settings change rarely and must outlive a crash, so a change is written at once
// (unless the caller writes several together); true when the value changed.
bool Store(const char* key, bool isOn, bool saveNow) {
    engine::Preferences& preferences = engine::Preferences::Shared();
    const int value = isOn ? 1 : 0;
    // The key test makes a first start write the default 1 explicitly, although IsOff already
    // reads a missing key as on. The fallback -1 equals neither stored value.
    if (preferences.HasKey(key) && preferences.GetInt(key, -1) == value) return false;
    preferences.SetInt(key, value);
    if (saveNow) preferences.Save();  // logs its own error line when the write fails
    return true;
}

void MuteSource(const engine::Ref<engine::AudioSource>& source, bool muted) {
    // An unset reference gives null here and is skipped, so callers need not test for the optional
    // source.
    if (engine::AudioSource* s = source.Get()) s->SetMute(muted);
}

// Gives a copy's count back however its routine ends: after its wait, or cut short
// because the manager went away, so a sound is never throttled for good.
class CountedCopy {
public:
    // The count is raised through the member because the parameter has been moved from by then.
    // The sound must not be null.
    explicit CountedCopy(SoundPtr sound) : _sound(std::move(sound)) { ++_sound->SimultaneousPlayCount; }
    ~CountedCopy() { --_sound->SimultaneousPlayCount; }
    // A copied guard would lower the count twice for one raise, so copying is ruled out.
    CountedCopy(const CountedCopy&) = delete;
    CountedCopy& operator=(const CountedCopy&) = delete;

private:
    // Shares ownership, so the record still exists when the destructor lowers its count.
    SoundPtr _sound;
};

}  // namespace

void SoundManager::Awake() {
    PersistentSingleton<SoundManager>::Awake();
    if (_instance.Get() == this) {
        engine::Button::Clicked.Listen(*this, [this](engine::Button& button) {
            // A switch's button is its track: what is heard is the switch flipping, not a button.
            if (button.GetComponent<Switch>()) PlaySwitchSound();
            else PlayButtonSound();
        });
        return;
    }
    // Muted as well as stopped: a source that wakes after us still starts, silently.
    std::vector<engine::AudioSource*> sources;
    Object()->GetComponentsInChildren<engine::AudioSource>(sources, true);
    for (engine::AudioSource* source : sources) {
        source->SetMute(true);
        source->Stop();
    }
}

void SoundManager::Start() {
    // A copy brought by a reload is on its way out; the settings belong to the instance.
    if (_instance.Get() != this) return;
    // A first start stores all four; one write of the file does for them (each is an fsync).
    _savesHeld = true;
    // Music goes before sound because SetSoundOn may override its mute. With MusicUsedAsSound set,
    // music stored as 0 and sound as 1, this call mutes the music source and the next one unmutes
    // it; the other order would leave it muted.
    SetMusicOn(!IsMusicOff());
    SetSoundOn(!IsSoundOff());
    SetHapticsOn(!IsHapticsOff());
    SetNotificationsOn(!IsNotificationsOff());
    _savesHeld = false;
    // On a later start the four keys already hold these values, so Store reports no change and the
    // file is not written.
    if (_unsaved) engine::Preferences::Shared().Save();
    _unsaved = false;
}

void SoundManager::StoreSetting(const char* key, bool isOn) {
    // Store stands first in the condition so that the value is stored whether or not writes are
    // held.
    if (Store(key, isOn, !_savesHeld) && _savesHeld) _unsaved = true;
}

// ---------------------------------------------------------------- settings

bool SoundManager::IsMusicOff() const { return IsOff(PpkMusic); }
bool SoundManager::IsSoundOff() const { return IsOff(PpkSound); }
bool SoundManager::IsHapticsOff() const { return IsOff(PpkHaptics); }
bool SoundManager::IsNotificationsOff() const { return IsOff(PpkNotifications); }

void SoundManager::SetMusicOn(bool isOn) {
    StoreSetting(PpkMusic, isOn);
    // MusicEnabled is read here, not set. If the sound setting has turned it off, switching music
    // on stores 1 but the source stays muted.
    MuteSource(_bgmSource, !isOn || !MusicEnabled);
}

void SoundManager::SetSoundOn(bool isOn) {
    StoreSetting(PpkSound, isOn);
    SoundEnabled = isOn;
    MuteSource(_sfxSource, !isOn);
    MuteSource(_specialSfxSource, !isOn);
    // MusicEnabled is kept equal to SoundEnabled so that a later SetMusicOn(true) cannot unmute
    // the music while sound is off.
    if (MusicUsedAsSound) {
        MusicEnabled = SoundEnabled;
        MuteSource(_bgmSource, !isOn);
    }
}

void SoundManager::SetHapticsOn(bool isOn) {
    HapticsEnabled = isOn;
    StoreSetting(PpkHaptics, isOn);
    engine::Haptics::SetEnabled(isOn);
}

void SoundManager::SetNotificationsOn(bool isOn) {
    NotificationsEnabled = isOn;
    StoreSetting(PpkNotifications, isOn);
}

void SoundManager::ToggleMusic() {
    // Only a paused track is resumed, so music that was stopped stays stopped when the setting
    // comes back on.
    if (IsMusicOff()) {
        SetMusicOn(true);
        if (_musicState == PlayingState::Paused) ResumeMusic();
    } else {
        SetMusicOn(false);
        if (_musicState == PlayingState::Playing) PauseMusic();
    }
}

// The current off state is passed as the new on state: stored 0 gives true and so stores 1. The
// two toggles below work the same way.
void SoundManager::ToggleSound() { SetSoundOn(IsSoundOff()); }
void SoundManager::ToggleHaptics() { SetHapticsOn(IsHapticsOff()); }
void SoundManager::ToggleNotifications() { SetNotificationsOn(IsNotificationsOff()); }

// ---------------------------------------------------------------- sound effects

void SoundManager::PlaySound(SoundPtr sound, bool isSpecialSound, bool autoScaleVolume, float maxVolumeScale) {
    // The routine outlives this call, so it takes the pointer by value and keeps its own share of
    // the record.
    StartRoutine(CrPlaySound(std::move(sound), isSpecialSound, autoScaleVolume, maxVolumeScale));
}

// A null clip is wrapped too, then dropped by CrPlaySound.
void SoundManager::PlaySound(engine::AudioClipPtr clip) {
    // A record of its own: nobody else counts against it.
    PlaySound(std::make_shared<Sound>(std::move(clip)), false, true, 1.0f);
}

// Changes only the mute flag, not the setting, so the next SetSoundOn overrides it.
void SoundManager::MuteSound() { MuteSource(_specialSfxSource, true); }
void SoundManager::UnmuteSound() { MuteSource(_specialSfxSource, false); }

engine::Routine SoundManager::CrPlaySound(SoundPtr sound, bool isSpecialSound, bool autoScaleVolume,
                                          float maxVolumeScale) {
    if (!SoundEnabled || !sound || !sound->Clip) co_return;
    // Read before this copy is counted, so it holds the number of other copies, from 0 up to the
    // limit less one when the sound plays.
    const int playing = sound->SimultaneousPlayCount;
    if (playing >= _maxSimultaneousSounds) co_return;  // enough copies already: this one is skipped
    // Created after the early returns, so a skipped copy is never counted. It lives in the routine
    // across the wait: a 1.2 s clip holds its place for 0.6 s.
    CountedCopy counted(sound);

    float volumeScale = maxVolumeScale;
    // With two copies already playing and a scale of 1, this one gets 1/3. At the limit of 7 the
    // quietest gets 1/7.
    if (autoScaleVolume) volumeScale /= static_cast<float>(playing + 1);
    // A special sound falls back to the ordinary source when no special one is set.
    engine::AudioSource* source = isSpecialSound && _specialSfxSource ? _specialSfxSource.Get() : _sfxSource.Get();
    if (source) source->PlayOneShot(sound->Clip, volumeScale);

    // Half the clip is where a copy stops covering the next one.
    co_await engine::Wait{sound->Clip->Length() * 0.5f};
}

SoundPtr SoundManager::RandomOf(const std::vector<SoundPtr>& sounds) {
    if (sounds.empty()) return nullptr;  // an unset list plays nothing, like a sound without a clip
    // Relies on the upper bound being excluded, giving an index from 0 to size - 1.
    return sounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sounds.size())))];
}

// ---------------------------------------------------------------- music

void SoundManager::PlayMusic(SoundPtr music, bool loop) {
    if (!MusicAllowed()) return;
    engine::AudioSource* source = _bgmSource.Get();
    if (!source || !music) return;
    // Clip and loop are set before Play so that playback starts with the new track.
    source->clip = music->Clip;
    source->loop = loop;
    source->Play();
    _musicState = PlayingState::Playing;
}

void SoundManager::PauseMusic() {
    // A stopped track must not become Paused, or ResumeMusic would try to unpause it instead of
    // starting the background music.
    if (!MusicAllowed() || _musicState != PlayingState::Playing) return;
    if (engine::AudioSource* source = _bgmSource.Get()) source->Pause();
    _musicState = PlayingState::Paused;
}

void SoundManager::ResumeMusic() {
    if (!MusicAllowed()) return;
    // After a stop the background music starts, whatever played before. After a pause the clip
    // still on the source goes on, which may be another track.
    if (_musicState == PlayingState::Stopped) {
        PlayMusic(_backgroundMusic, true);
    } else if (_musicState == PlayingState::Paused) {
        if (engine::AudioSource* source = _bgmSource.Get()) source->UnPause();
    }
    _musicState = PlayingState::Playing;
}

void SoundManager::StopMusic() {
    if (!MusicAllowed()) return;
    if (engine::AudioSource* source = _bgmSource.Get()) source->Stop();
    _musicState = PlayingState::Stopped;
}

// Leaves _musicState alone, so muted music still counts as playing.
void SoundManager::MuteMusic() { MuteSource(_bgmSource, true); }
void SoundManager::UnmuteMusic() { MuteSource(_bgmSource, false); }

// ---------------------------------------------------------------- haptics

void SoundManager::Vibrate(engine::HapticType type) { engine::Haptics::Play(type); }
