// CameraManager: holds the scene's main camera for whoever wants it; one per
// scene, set by scene data. Nothing in the game reads it yet.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"
#include "game/framework/singleton.hpp"

namespace Halvane::Scripts::Managers {

class CameraManager : public Singleton<CameraManager> {
public:
    engine::Ref<engine::Camera> MainCamera;  // the scene's main camera

    template <class B> static void Reflect(B& t) { t.Field("MainCamera", &CameraManager::MainCamera); }
};

}  // namespace Halvane::Scripts::Managers
