// LevelData: the range of player levels that belongs to one stage.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

struct LevelData {
    int MinLevel = 0;  // first player level of the stage (it unlocks here)
    int MaxLevel = 0;  // last player level of the stage
    engine::Ref<engine::SceneObject> Stage;  // the stage this range belongs to

    template <class B> static void Reflect(B& t) {
        t.Field("MinLevel", &LevelData::MinLevel);
        t.Field("MaxLevel", &LevelData::MaxLevel);
        t.Field("Stage", &LevelData::Stage);
    }
};
