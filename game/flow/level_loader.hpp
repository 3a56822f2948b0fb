// LevelLoader: at each load of the main scene, turns the player's level into
// the level to play: shows its background, picks a template by index and
// instantiates it. No level opens before the publisher SDK is ready.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

class LevelLoader : public engine::Component {
public:
    bool testMode = false;  // never open a level: the level placed in the scene by hand is played
    int levelCount = 9;     // highest template index played in order
    int randomMin = 5;      // random range after that, inclusive
    int randomMax = 10;     // ... exclusive
    int currentLevel = 0;   // index of the template this loader opened
    std::vector<engine::Ref<engine::SceneObject>> _backgrounds;

    int ExecutionOrder() const override { return -1000; }
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnTandrelReady();
    void OpenCurrentLevel();
    // Reports the level as failed and reloads the main scene (the same template is replayed).
    void LoseButton();
    // Reports the level as completed, advances and saves the level, reloads the main scene.
    void WinButton();

    // The template a level past the designed ones plays: `draw(min, max)` gives an integer
    // in [min, max) as the shared random generator does. The first draw is from the random
    // range; when it gives `last` (the template played just before) a second draw steps
    // past it by 1 to count - 1 places, wrapping within the range, so no template comes
    // twice in a row whatever the draws return (a range of one template can only repeat it).
    static int DrawTemplate(int randomMin, int randomMax, int last, const std::function<int(int, int)>& draw);
    // The preferences that keep the last draw across restarts of the game: the template
    // drawn, the player's level it was drawn for, and the template of the level before that
    // one (a level drawn again after a restart must not repeat it either).
    static constexpr const char* kLastDrawnKey = "LAST_RANDOM_LEVEL";
    static constexpr const char* kLastDrawnForKey = "LAST_RANDOM_LEVEL_FOR";
    static constexpr const char* kBeforeDrawnKey = "LAST_RANDOM_LEVEL_BEFORE";
    // The template the player's level before `level` played, as far as the preferences and
    // the designed order tell; -1 when they do not.
    int TemplateBefore(int level) const;

    // The level object this loader instantiated (empty before a level opens).
    engine::SceneObject* OpenedLevel() const { return _opened.Get(); }

    template <class B> static void Reflect(B& t) {
        t.Field("testMode", &LevelLoader::testMode);
        t.Field("levelCount", &LevelLoader::levelCount);
        t.Field("randomMin", &LevelLoader::randomMin);
        t.Field("randomMax", &LevelLoader::randomMax);
        t.Field("currentLevel", &LevelLoader::currentLevel);
        t.Field("_backgrounds", &LevelLoader::_backgrounds);
        t.Operation("LoseButton", &LevelLoader::LoseButton);
        t.Operation("WinButton", &LevelLoader::WinButton);
        t.Operation("OpenCurrentLevel", &LevelLoader::OpenCurrentLevel);
    }

private:
    void ShowBackground(int level);
    std::uint64_t _readyListener = 0;
    engine::Ref<engine::SceneObject> _opened;
};
