// What the whole test program shares (the assets folder, the data folder and the
// preferences kept there, an injected save fault, the environment, the screen, the
// layer names, the wall clock, the publisher, haptics and the clip library) is
// changed by a test only through one of these. Its destructor puts the state back
// however the test leaves the scope: at its end, by a failed ASSERT that returns
// early, or by an exception. Hold one as a fixture member declared before the world,
// so the world is gone before the state it ran in is taken away.
//
// The helpers that can read the state back put back the earlier value (and nest);
// made without a value they only keep the current one, for a test that sets the
// state itself. The publisher, haptics and the clip library hold the
// test's own callbacks and clips, which cannot be handed back: their helpers start
// the scope with the service fresh and leave it fresh.
#pragma once

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/audio/audio_clips.hpp"
#include "engine/core/layers.hpp"
#include "engine/data/resources.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/platform/publisher.hpp"
#include "engine/platform/screen.hpp"

namespace testing_support {

// Neither copied nor moved: two owners would put the state back twice.
class ScopedState {
public:
    ScopedState(const ScopedState&) = delete;
    ScopedState& operator=(const ScopedState&) = delete;

protected:
    ScopedState() = default;
    ~ScopedState() = default;
};

// The folder templates, scenes and layers.json are read from.
class ScopedAssetsRoot : ScopedState {
public:
    ScopedAssetsRoot() : _previous(engine::Resources::AssetsRoot()) {}
    explicit ScopedAssetsRoot(std::filesystem::path root) : ScopedAssetsRoot() {
        engine::Resources::SetAssetsRoot(std::move(root));
    }
    ~ScopedAssetsRoot() { engine::Resources::SetAssetsRoot(_previous); }

private:
    std::filesystem::path _previous;
};

// The data folder the game saves into. The shared preferences follow the folder, so
// what a test stores there stays in its folder and the earlier store comes back
// from its own file.
class ScopedDataFolder : ScopedState {
public:
    ScopedDataFolder() : _previous(engine::DataFolder::Override()) {}
    explicit ScopedDataFolder(const std::filesystem::path& folder) : ScopedDataFolder() {
        engine::DataFolder::SetOverride(folder);
    }
    ~ScopedDataFolder() { engine::DataFolder::SetOverride(_previous.value_or(std::filesystem::path())); }

private:
    std::optional<std::filesystem::path> _previous;
};

// A fault injected into every crash-safe save.
class ScopedAtomicWriteFault : ScopedState {
public:
    ScopedAtomicWriteFault() : _previous(engine::testing::CurrentAtomicWriteFault()) {}
    explicit ScopedAtomicWriteFault(engine::testing::AtomicWriteStep step,
                                    engine::testing::AtomicWriteFault fault = engine::testing::AtomicWriteFault::Fail)
        : ScopedAtomicWriteFault() {
        engine::testing::SetAtomicWriteFault(step, fault);
    }
    ~ScopedAtomicWriteFault() { engine::testing::SetAtomicWriteFault(_previous.step, _previous.fault); }

private:
    engine::testing::AtomicWriteFaultSetting _previous;
};

// One environment variable, set to a value or (nullopt) unset. The C library reads
// TZ only when asked to, so a change of it is read again on both ends of the scope.
class ScopedEnv : ScopedState {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : _name(std::move(name)) {
        if (const char* now = std::getenv(_name.c_str())) _previous = now;
        Put(value);
    }
    ~ScopedEnv() { Put(_previous); }

private:
    void Put(const std::optional<std::string>& value) const {
        if (value) ::setenv(_name.c_str(), value->c_str(), 1);
        else ::unsetenv(_name.c_str());
        if (_name == "TZ") ::tzset();
    }

    std::string _name;
    std::optional<std::string> _previous;
};

// The screen's size in pixels and its DPI scale.
class ScopedScreen : ScopedState {
public:
    ScopedScreen()
        : _width(engine::Screen::Width()), _height(engine::Screen::Height()), _dpi(engine::Screen::DpiScale()) {}
    ScopedScreen(int width, int height, float dpiScale = 1.0f) : ScopedScreen() {
        engine::Screen::SetSize(width, height);
        engine::Screen::SetDpiScale(dpiScale);
    }
    ~ScopedScreen() {
        engine::Screen::SetSize(_width, _height);
        engine::Screen::SetDpiScale(_dpi);
    }

private:
    int _width;
    int _height;
    float _dpi;
};

// The names of the 32 layers, which a test changes by loading a layers file.
class ScopedLayerNames : ScopedState {
public:
    ScopedLayerNames() {
        for (int layer = 0; layer < kLayers; ++layer) _previous[Index(layer)] = engine::Layers::LayerToName(layer);
    }
    ~ScopedLayerNames() {
        for (int layer = 0; layer < kLayers; ++layer) engine::Layers::SetName(layer, _previous[Index(layer)]);
    }

private:
    static constexpr int kLayers = 32;
    static std::size_t Index(int layer) { return static_cast<std::size_t>(layer); }
    std::array<std::string, kLayers> _previous;
};

// The wall clock fixed at start and advancing by elapsed() seconds; back to the real
// clock afterwards. The clock cannot say which fixed moment it held before, and a
// test program only ever starts from the real one.
class ScopedFixedClock : ScopedState {
public:
    ScopedFixedClock(std::chrono::system_clock::time_point start, double (*elapsed)()) {
        engine::Clock::SetFixed(start, elapsed);
    }
    ~ScopedFixedClock() { engine::Clock::UseRealTime(); }
};

// The machine's clock as the real clock reads it (a machine set to 2300, say); on both
// ends of the scope the game's clock is the real one, with no setting.
class ScopedSystemTime : ScopedState {
public:
    explicit ScopedSystemTime(std::timespec time) {
        engine::Clock::UseRealTime();
        engine::Clock::testing::SetSystemTime(time);
    }
    ~ScopedSystemTime() {
        engine::Clock::testing::SetSystemTime(std::nullopt);
        engine::Clock::UseRealTime();
    }
};

// A publisher SDK that is not started, has no listeners, no events and a disk with
// room, on both ends of the scope: a listener may hold the test's own objects.
class ScopedPublisher : ScopedState {
public:
    ScopedPublisher() { Fresh(); }
    ~ScopedPublisher() { Fresh(); }

private:
    static void Fresh() {
        engine::testing::SetPublisherDiskSpace(std::nullopt);
        engine::Publisher::Reset();
    }
};

// Haptics on with no impacts recorded inside the scope; afterwards none recorded and
// the switch as it was before.
class ScopedHaptics : ScopedState {
public:
    ScopedHaptics() : _wasEnabled(engine::Haptics::Enabled()) { engine::Haptics::Reset(); }
    ~ScopedHaptics() {
        engine::Haptics::Reset();
        engine::Haptics::SetEnabled(_wasEnabled);
    }

private:
    bool _wasEnabled;
};

// An empty clip library, with no maker, on both ends of the scope: the clips and the
// maker a test registers never reach the next test.
class ScopedAudioClips : ScopedState {
public:
    ScopedAudioClips() { engine::AudioClips::Clear(); }
    ~ScopedAudioClips() { engine::AudioClips::Clear(); }
};

}  // namespace testing_support
