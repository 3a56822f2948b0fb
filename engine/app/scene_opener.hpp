// SceneOpener: a control's way into another scene. Open replaces the main
// scene by the named scene file at the end of the frame; objects marked to
// survive (the persistent managers) come along. The file is named below the
// assets folder ("scenes/Runner.json") and must exist when the scene holding
// the opener is read, so a press can never leave the game without a scene.
//
// Scene data:
//   {"type": "SceneOpener", "scene": "scenes/Runner.json"}
//   a button: {"target": "Canvas/RunBtn", "component": "SceneOpener", "operation": "Open"}
#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace engine {

class SceneOpener : public Component {
public:
    std::string scene;  // below the assets folder

    void Open();

    template <class B> static void Reflect(B& t) {
        t.Field("scene", &SceneOpener::scene, SceneFileFound);
        t.Operation("Open", &SceneOpener::Open);
    }

private:
    static std::string SceneFileFound(const std::string& scene);
};

}  // namespace engine
