// The per-scene camera holder: its camera comes from scene data, and each scene has its own.
#include "game/data/camera_manager.hpp"

#include <gtest/gtest.h>

#include "engine/data/component_registry.hpp"
#include "tests/game/data/data_test_support.hpp"

using namespace engine;
using Halvane::Scripts::Managers::CameraManager;

namespace {

// These tests load small scenes and check which camera the manager ends up with, by comparing its
// reference with the camera found by name in the world. The manager is reached only through
// Instance(), so a reload must make Instance() return the new scene's manager.
class CameraManagerTest : public data_test::SceneWorldTest {
protected:
    void SetUp() override {
        SceneWorldTest::SetUp();
        ComponentRegistry::Shared().Register<Camera>("Camera");  // harmless when the render types are already in
    }
};

TEST_F(CameraManagerTest, HoldsTheSceneCameraAndIsReplacedByTheReloadedScenesOne) {
    LoadScene(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Cameras", "components": [{"type": "CameraManager", "MainCamera": "Main Camera"}]}]})");
    CameraManager* manager = CameraManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Object(), world.Find("Cameras"));
    EXPECT_EQ(manager->MainCamera.Get(), world.Find("Main Camera")->GetComponent<Camera>());

    // The reload destroys this manager, and the raw pointer can't tell. The Ref can: it turns
    // false once its component is gone.
    Ref<CameraManager> old(manager);
    Reload();
    EXPECT_FALSE(old);
    CameraManager* fresh = CameraManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->MainCamera);
    EXPECT_EQ(fresh->MainCamera.Get(), world.Find("Main Camera")->GetComponent<Camera>());
}

TEST_F(CameraManagerTest, ACameraReferenceToAnObjectWithoutACameraIsRefused) {
    engine::LogCapture log;
    const std::string path = scenes.Write(R"({"objects": [
        {"name": "Not A Camera"},
        {"name": "Cameras", "components": [{"type": "CameraManager", "MainCamera": "Not A Camera"}]}]})");
    // One bad reference refuses the whole file: "Not A Camera" is a valid object by itself, yet it
    // isn't kept either, so the world stays empty.
    EXPECT_FALSE(world.LoadMainScene(path));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(world.ObjectCount(), 0u) << "nothing of the refused file is left";
}

}  // namespace
