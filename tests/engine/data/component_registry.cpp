// The component registry: a field registered with a check refuses the file that sets it
// to a value the check turns down, with one error naming the object and the field.
#include "engine/data/component_registry.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"

namespace {

// Test component with one checked field, speed, and one unchecked, laps, so a refusal can only
// come from the check on speed.
class Paced : public engine::Component {
public:
    float speed = 1.0f;
    int laps = 0;

    template <class B> static void Reflect(B& t) {
        // The check answers with the reason for refusal, and an empty string means the value is
        // accepted. 0 and -2.5 both give "must be above 0", while 0.01 passes.
        t.Field("speed", &Paced::speed, [](float v) { return std::string(v > 0.0f ? "" : "must be above 0"); });
        t.Field("laps", &Paced::laps);
    }
};

class CheckedFieldTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ComponentRegistry::Shared().Register<Paced>("Paced"); }

    // Returns only the error, which is empty when the document loads. The document is built in
    // memory, and "paced.json" is the name the expected errors begin with.
    std::string Load(const nlohmann::json& objects) {
        engine::FileLoadResult result = engine::LoadDocumentAsTemplates(world, {{"objects", objects}}, "paced.json");
        return result.error;
    }

    engine::World world;
};

TEST_F(CheckedFieldTest, AValueTheCheckTurnsDownRefusesTheFileNamingObjectAndField) {
    struct Case {
        const char* what;
        nlohmann::json objects;
        std::string error;
    };
    // Used as a child of Track, so the error has to give the whole path, Track/Runner, and not
    // just the object's own name.
    const nlohmann::json inner = {{"name", "Runner"}, {"components", {{{"type", "Paced"}, {"speed", 0}}}}};
    const Case cases[] = {
        {"zero", {{{"name", "Track"}, {"children", {inner}}}}, "paced.json: Track/Runner: Paced.speed: must be above 0"},
        {"below zero", {{{"name", "A"}, {"components", {{{"type", "Paced"}, {"speed", -2.5}}}}}},
         "paced.json: A: Paced.speed: must be above 0"},
        {"accepted", {{{"name", "A"}, {"components", {{{"type", "Paced"}, {"speed", 0.01}, {"laps", 0}}}}}}, ""},
    };
    for (const Case& c : cases) {
        // The cases share one world, so the count is taken afresh before each load.
        const std::size_t before = world.ObjectCount();
        EXPECT_EQ(Load(c.objects), c.error) << c.what;
        if (!c.error.empty()) {
            EXPECT_EQ(world.ObjectCount(), before) << c.what << ": nothing of it stays";
        }
    }
}

}  // namespace
