// The material registry and how scene files name materials.
#include "engine/render/material.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/data/resources.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;

namespace {

Material Paint(Color color, float rim = 0.0f) {
    Material m;
    m.color = color;
    m.rim = rim;
    return m;
}

// The assets member is built before SetUp and destroyed after TearDown, so the registry is emptied
// while the temporary root is still set. The root from before the test comes back last, even when
// a test calls SetAssetsRoot itself.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override { Materials::Clear(); }
    void TearDown() override { Materials::Clear(); }

    // No materials.json unless a test writes one.
    testing_support::ScopedAssetsRoot assets{testing_support::MakeTempDir()};
};

TEST_F(MaterialTest, LoadsNamedMaterialsFromJson) {
    std::string error;
    ASSERT_TRUE(Materials::LoadJson(nlohmann::json::parse(R"({"materials": {
        "Rope": {"color": "#ff000080", "rim": 0.4},
        "Metal": {"color": [0.5, 0.5, 0.5], "emission": [0.1, 0.2, 0.3, 1], "texture": "brushed"}}})"),
                                    "materials.json", &error))
        << error;
    auto rope = Materials::Get("Rope");
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->name, "Rope");
    // Eight hex digits carry alpha last: 80 is 128, so alpha is 128/255, about 0.5.
    EXPECT_EQ(rope->color, Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_FLOAT_EQ(rope->rim, 0.4f);
    EXPECT_EQ(rope->texture, "");
    auto metal = Materials::Get("Metal");
    ASSERT_NE(metal, nullptr);
    EXPECT_EQ(metal->texture, "brushed");
    EXPECT_EQ(metal->emission, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(Materials::Get("Rope").get(), rope.get());  // shared, not copied
    EXPECT_EQ(Materials::Get("Wood"), nullptr);
}

TEST_F(MaterialTest, ABadFileIsRefusedWholeWithTheMaterialAndField) {
    struct Case {
        const char* document;
        const char* message;  // part of the error
    };
    const Case cases[] = {
        {R"({"materials": {"Good": {}, "Bad": {"rim": "lots"}}})", "materials.json: Bad: rim: expected a number"},
        {R"({"materials": {"Bad": {"shine": 1}}})", "materials.json: Bad: shine: unknown field"},
        {R"({"materials": {"Good": {}, "Bad": {"grain": 0.1, "grainScale": 0}}})", "materials.json: Bad: grainScale: must be above 0"},
        {R"({"materials": {"Bad": {"grainScale": -2}}})", "materials.json: Bad: grainScale: must be above 0"},
        {R"({"materials": []})", "materials.json: expected {\"materials\""},
        {R"({"materials": {}, "extra": 1})", "unknown key \"extra\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        std::string error;
        // The documents are all valid JSON, so parse succeeds and the refusal comes from LoadJson.
        // EXPECT rather than ASSERT lets the remaining cases run after one fails.
        EXPECT_FALSE(Materials::LoadJson(nlohmann::json::parse(c.document), "materials.json", &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(Materials::Get("Good"), nullptr);  // nothing of a refused file is kept
    }
}

TEST_F(MaterialTest, TheAssetsFileIsReadOnTheFirstLookUp) {
    const std::filesystem::path file = testing_support::WriteTempFile(
        "materials.json", R"({"materials": {"Bobbin": {"color": "#00ff00"}}})");
    Resources::SetAssetsRoot(file.parent_path());
    Materials::Clear();
    // Nothing here calls LoadJson, so Bobbin can only come from the file this look-up reads.
    auto bobbin = Materials::Get("Bobbin");
    ASSERT_NE(bobbin, nullptr);
    EXPECT_EQ(bobbin->color, Color(0, 1, 0, 1));
}

TEST_F(MaterialTest, ABrokenAssetsFileLogsOneError) {
    const std::filesystem::path file =
        testing_support::WriteTempFile("materials.json", R"({"materials": {"Bobbin": {"color": 5}}})");
    Resources::SetAssetsRoot(file.parent_path());
    Materials::Clear();
    // The capture has to exist before the first Get, because that call reads the file and logs.
    // The second Get must not add another error, so a failed read is not repeated for each
    // look-up.
    LogCapture capture;
    EXPECT_EQ(Materials::Get("Bobbin"), nullptr);
    EXPECT_EQ(Materials::Get("Other"), nullptr);
    ASSERT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(capture.Texts(LogLevel::Error)[0].find("Bobbin: color"), std::string::npos);
}

TEST_F(MaterialTest, SceneFieldsNameAMaterialOrHoldOneInline) {
    auto rope = Materials::Register("Rope", Paint({0, 0, 1, 1}));
    std::shared_ptr<Material> out;
    ReadContext context;
    ASSERT_TRUE(FieldCodec<std::shared_ptr<Material>>::Read(out, "Rope", context));
    EXPECT_EQ(out.get(), rope.get());

    // An object instead of a string gives the field a material of its own, so writing to it leaves
    // the registered Rope alone.
    ASSERT_TRUE(FieldCodec<std::shared_ptr<Material>>::Read(out, nlohmann::json::parse(R"({"color": "#ffffff", "rim": 1})"),
                                                            context));
    EXPECT_NE(out.get(), rope.get());
    EXPECT_FLOAT_EQ(out->rim, 1.0f);

    EXPECT_FALSE(FieldCodec<std::shared_ptr<Material>>::Read(out, "Velvet", context));
    EXPECT_EQ(context.Message(), "no material is named \"Velvet\"");
}

}  // namespace
