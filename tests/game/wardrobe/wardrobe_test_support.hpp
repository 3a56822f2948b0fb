// What the wardrobe tests share: a test world with the game's components and the
// game's own layer names (the "Cloth" layer among them), items made in code, a
// wearer with its seven body-part containers, and a cloth spawner with a pooled
// spark and wear effect.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/layers.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/data/layer_names.hpp"
#include "engine/render/builtin_meshes.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/framework/poolable_object.hpp"
#include "game/game_setup.hpp"
#include "game/wardrobe/cloth.hpp"
#include "game/wardrobe/cloth_manager.hpp"
#include "game/wardrobe/player_cloth_manager.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/test_world.hpp"

namespace wardrobe_testing {

// The body parts' names, spaced: "Hat Face".
inline std::string Names(const std::vector<BodyPart>& parts) {
    constexpr const char* kNames[] = {"Hat", "Face", "Body", "Cape", "Legs", "Feet", "Special"};
    std::string text;
    for (BodyPart part : parts) text += (text.empty() ? "" : " ") + std::string(kNames[static_cast<int>(part)]);
    return text;
}

// The wardrobe's random keys from a seed, for a test that walks several draws the same
// way each run; fresh again afterwards, as every other test expects them.
class ScopedKeySeed {
public:
    explicit ScopedKeySeed(std::uint64_t seed) { engine::RandomKeys::Seed(seed); }
    ~ScopedKeySeed() { engine::RandomKeys::Seed(std::random_device{}()); }
    ScopedKeySeed(const ScopedKeySeed&) = delete;
    ScopedKeySeed& operator=(const ScopedKeySeed&) = delete;
};

class WardrobeWorld : public ::testing::Test {
protected:
    WardrobeWorld() {
        game::RegisterGameComponents();
        EXPECT_TRUE(engine::Layers::LoadNames(BOBBIN_DEFAULT_ASSETS "/layers.json"));
        testing_support::SetUpTestWorld(world);
    }

    // A material of its own, named for the test to read back.
    static std::shared_ptr<engine::Material> MakeMaterial(const std::string& name, engine::Color color = engine::Color::White()) {
        engine::Material look;
        look.name = name;
        look.color = color;
        return std::make_shared<engine::Material>(look);
    }
    // An item with a box mesh of `size` and one material named after it, under `parent`.
    // Its fields are set before it wakes, as a scene file sets them; `active` false leaves it asleep.
    Cloth* MakeItem(const std::string& name, BodyPart part, engine::Transform* parent = nullptr, bool active = true,
                    glm::vec3 size = glm::vec3(1.0f)) {
        engine::SceneObject* object = world.CreateObject(name, parent);
        object->SetActive(false);
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::BuiltinMeshes::Get({{"shape", "Box"}, {"size", {size.x, size.y, size.z}}}));
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({MakeMaterial(name)});
        auto* cloth = object->AddComponent<Cloth>();
        cloth->BodyPart = part;
        object->SetActive(active);
        return cloth;
    }

    // A wearer whose containers each hold the named items (hidden, as a scene authors
    // them, unless `itemsShown`), built before the wearer wakes. Without `withCape` it has no
    // cape container.
    struct WearerItems {
        std::vector<std::string> hat{}, face{}, body{}, cape{}, legs{}, feet{}, special{};
    };
    PlayerClothManager* MakeWearer(const WearerItems& items, bool withCape = true, bool itemsShown = false) {
        engine::SceneObject* model = world.CreateObject("Wearer");
        model->SetActive(false);
        auto* wearer = model->AddComponent<PlayerClothManager>();
        const auto container = [&](const char* name, BodyPart part, const std::vector<std::string>& names) {
            engine::SceneObject* holder = world.CreateObject(name, &model->GetTransform());
            for (const std::string& item : names) MakeItem(item, part, &holder->GetTransform(), itemsShown);
            return engine::Ref<engine::Transform>(&holder->GetTransform());
        };
        wearer->_hatContainer = container("Hats", BodyPart::Hat, items.hat);
        wearer->_faceContainer = container("Faces", BodyPart::Face, items.face);
        wearer->_bodyContainer = container("Bodies", BodyPart::Body, items.body);
        if (withCape) wearer->_capeContainer = container("Capes", BodyPart::Cape, items.cape);
        wearer->_legsContainer = container("Legs", BodyPart::Legs, items.legs);
        wearer->_feetContainer = container("Feet", BodyPart::Feet, items.feet);
        wearer->_specialContainer = container("Specials", BodyPart::Special, items.special);
        model->SetActive(true);
        return wearer;
    }
    // The wearer's own item of that name.
    static Cloth* Own(const PlayerClothManager* wearer, const std::string& name) {
        for (const engine::Ref<Cloth>& cloth : wearer->AllClothes())
            if (cloth->Object()->Name() == name) return cloth.Get();
        return nullptr;
    }
    // The names of the wearer's items shown, hat to special.
    static std::string Worn(const PlayerClothManager* wearer) {
        std::string worn;
        for (const engine::Ref<Cloth>& cloth : wearer->AllClothes())
            if (cloth->IsActive()) worn += (worn.empty() ? "" : " ") + cloth->Object()->Name();
        return worn;
    }

    // The cloth spawner, with a pooled spark and wear effect.
    ClothManager* MakeSpawner() {
        spark = world.CreateTemplateObject("Spark");
        spark->AddComponent<Halvane::Scripts::Pooling::PoolableObject>();
        wear = world.CreateTemplateObject("WearEffect");
        wear->AddComponent<Halvane::Scripts::Pooling::PoolableObject>();
        engine::SceneObject* holder = world.CreateObject("ClothManager");
        holder->SetActive(false);
        auto* spawner = holder->AddComponent<ClothManager>();
        spawner->_sparkParticle = spark;
        spawner->WearParticle = wear;
        spawner->_transparentMaterial = MakeMaterial("Transparent", engine::Color(1, 1, 1, 0));
        holder->SetActive(true);
        return spawner;
    }
    // The spawner's pickup copy of that Id.
    static Cloth* Copy(const ClothManager* spawner, const std::string& id) {
        for (const engine::Ref<Cloth>& copy : spawner->Clothes())
            if (copy->Id == id) return copy.Get();
        return nullptr;
    }

    void Frames(int count, float dt = 0.02f) {
        for (int i = 0; i < count; ++i) world.Step(dt);
    }

    testing_support::ScopedLayerNames layers;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
    engine::ActiveWorld inUse{world};
    engine::SceneObject* spark = nullptr;
    engine::SceneObject* wear = nullptr;
};

}  // namespace wardrobe_testing
