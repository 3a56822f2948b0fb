#include "game/flow/level_loader.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/publisher.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/data/data_manager.hpp"

using Halvane::Scripts::Managers::DataManager;

void LevelLoader::Awake() {
    engine::Ref<LevelLoader> self(this);
    _readyListener = engine::Publisher::AddReadyListener([self] {
        if (LevelLoader* loader = self.Get()) loader->OnTandrelReady();
    });
    if (!engine::Publisher::IsReady()) engine::Publisher::Initialize();
}

void LevelLoader::OnEnable() {
    // On later loads the SDK is ready already and its listener is not called again,
    // so the level opens here, once per load.
    if (engine::Publisher::IsReady() && !testMode) OpenCurrentLevel();
}

void LevelLoader::OnDestroy() {
    if (_readyListener) engine::Publisher::RemoveReadyListener(_readyListener);
}

void LevelLoader::OnTandrelReady() {
    if (!testMode) OpenCurrentLevel();
}

void LevelLoader::ShowBackground(int level) {
    for (const auto& background : _backgrounds)
        if (background) background->SetActive(false);
    if (_backgrounds.empty()) {
        engine::Log::Error("The level loader has no backgrounds to show", Object());
        return;
    }
    const int count = static_cast<int>(_backgrounds.size());
    const int index = (((level - 1) / 5) % count + count) % count;
    if (const auto& background = _backgrounds[static_cast<std::size_t>(index)]) background->SetActive(true);
}

int LevelLoader::DrawTemplate(int randomMin, int randomMax, int last, const std::function<int(int, int)>& draw) {
    const int count = randomMax - randomMin;
    if (count <= 1) return randomMin;
    // Whatever a draw returns is brought into its range.
    const auto within = [](int value, int size) { return ((value % size) + size) % size; };
    const int first = randomMin + within(draw(randomMin, randomMax) - randomMin, count);
    if (first != last) return first;
    const int step = 1 + within(draw(0, count - 1), count - 1);
    return randomMin + within(first - randomMin + step, count);
}

int LevelLoader::TemplateBefore(int level) const {
    const engine::Preferences& preferences = engine::Preferences::Shared();
    if (preferences.HasKey(kLastDrawnForKey)) {
        const int drawnFor = preferences.GetInt(kLastDrawnForKey, 0);
        // Drawn for this level already, in an earlier run that did not win it.
        if (drawnFor == level) return preferences.GetInt(kBeforeDrawnKey, -1);
        if (drawnFor == level - 1) return preferences.GetInt(kLastDrawnKey, -1);
    }
    // The level before played its designed template (index level - 2), if it had one.
    return level - 2 <= levelCount ? level - 2 : -1;
}

void LevelLoader::OpenCurrentLevel() {
    DataManager* data = DataManager::Instance();
    data->LoadData();
    ShowBackground(data->Level);

    SoundManager* sound = SoundManager::Instance();
    int index;
    if (sound->LastLevel < 0) {
        currentLevel = data->Level - 1;
        engine::Publisher::LevelStarted(currentLevel + 1);
        if (currentLevel > levelCount) {
            engine::Random::InitState(engine::Clock::LocalMilliseconds());
            const int before = TemplateBefore(data->Level);
            currentLevel = DrawTemplate(randomMin, randomMax, before,
                                        [](int min, int max) { return engine::Random::Range(min, max); });
            engine::Preferences& preferences = engine::Preferences::Shared();
            preferences.SetInt(kLastDrawnKey, currentLevel);
            preferences.SetInt(kLastDrawnForKey, data->Level);
            preferences.SetInt(kBeforeDrawnKey, before);
            preferences.Save();
        }
        sound->LastLevel = currentLevel;
        index = currentLevel;
    } else {
        index = sound->LastLevel;
    }

    const std::string name = "Level" + std::to_string(index);
    std::string error;
    engine::SceneObject* original = engine::Resources::LoadTemplate(GetWorld(), name, &error);
    if (!original) {
        // A missing level would leave an empty board: play the first one instead.
        engine::Log::Error(error + "; playing Level0 instead", Object());
        original = engine::Resources::LoadTemplate(GetWorld(), "Level0", &error);
        if (!original) return;
    }
    _opened = GetWorld().Instantiate(*original);
    engine::Log::Trace("level " + original->Name());
}

// The reports name the player's level. After level 10 `currentLevel` holds the random
// template's index, and currentLevel + 1 would report a level the player is not on.
void LevelLoader::LoseButton() {
    engine::Publisher::LevelFailed(DataManager::Instance()->Level);
    GetWorld().ReloadMainScene();
}

void LevelLoader::WinButton() {
    DataManager* data = DataManager::Instance();
    engine::Publisher::LevelCompleted(data->Level);
    data->Level = DataManager::LevelAfter(data->Level);
    data->SaveData();
    GetWorld().ReloadMainScene();
}
