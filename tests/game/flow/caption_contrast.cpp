// Captions that must be read over the game are dark or bright enough against what lies
// under them: at least 4.5:1 (the contrast of the web's accessibility guidelines, from
// relative luminance). "Tap the scissor!" blinks over the puzzle's background and its
// boards, and is held to that even at the faintest point of its blink; the runner's hint
// lies on its sky. The colours are the scene files' own.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/resources.hpp"

namespace {

struct Rgb {
    double r, g, b;  // 0 to 1, as written (sRGB)
};

Rgb FromHex(const std::string& hex) {
    EXPECT_EQ(hex.size(), 7u) << hex;
    auto part = [&](int at) { return std::stoi(hex.substr(static_cast<std::size_t>(at), 2), nullptr, 16) / 255.0; };
    return {part(1), part(3), part(5)};
}

double Luminance(Rgb c) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The caption's colour at an opacity over a background, blended as the screen blends it.
Rgb Over(Rgb top, double alpha, Rgb under) {
    return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha), top.b * alpha + under.b * (1 - alpha)};
}

nlohmann::json Scene(const std::string& name) {
    std::ifstream in(engine::Resources::AssetsRoot() / "scenes" / name);
    return nlohmann::json::parse(in);
}

const nlohmann::json* Find(const nlohmann::json& object, const std::string& name) {
    if (object.value("name", "") == name) return &object;
    if (!object.contains("children")) return nullptr;
    for (const nlohmann::json& child : object["children"])
        if (const nlohmann::json* found = Find(child, name)) return found;
    return nullptr;
}

const nlohmann::json* FindIn(const nlohmann::json& scene, const std::string& name) {
    for (const nlohmann::json& root : scene["objects"])
        if (const nlohmann::json* found = Find(root, name)) return found;
    return nullptr;
}

const nlohmann::json& Component(const nlohmann::json& object, const std::string& type) {
    for (const nlohmann::json& component : object["components"])
        if (component["type"] == type) return component;
    ADD_FAILURE() << object["name"] << " has no " << type;
    static const nlohmann::json none = nlohmann::json::object();
    return none;
}

constexpr double kReadable = 4.5;

}  // namespace

TEST(CaptionContrast, TheLessonsCaptionReadsOverEveryBoardAtItsFaintest) {
    const nlohmann::json scene = Scene("Main.json");
    const nlohmann::json* caption = FindIn(scene, "TutorialCaption");
    ASSERT_NE(caption, nullptr);
    const Rgb ink = FromHex(Component(*caption, "TextLabel")["color"]);
    const double faintest = Component(*caption, "TextTutorial").value("lowestAlpha", 0.0);
    std::vector<std::pair<std::string, Rgb>> grounds;
    const nlohmann::json& camera = Component(*FindIn(scene, "Main Camera"), "Camera");
    grounds.emplace_back("the background's foot", FromHex(camera["backgroundColor"]));
    grounds.emplace_back("the background's top", FromHex(camera["backgroundTopColor"]));
    for (const nlohmann::json& board : (*FindIn(scene, "Backgrounds"))["children"])
        grounds.emplace_back(board["name"].get<std::string>() + "'s board", FromHex(Component(board, "MeshRenderer")["colors"][0]));
    for (const auto& [what, ground] : grounds) {
        EXPECT_GE(Contrast(Over(ink, 1.0, ground), ground), kReadable) << what << ", at full opacity";
        EXPECT_GE(Contrast(Over(ink, faintest, ground), ground), kReadable)
            << what << ", at the blink's faintest (" << faintest << ")";
    }
}

TEST(CaptionContrast, TheRunnersHintsReadOnTheSky) {
    const nlohmann::json scene = Scene("Runner.json");
    const Rgb sky = FromHex(Component(*FindIn(scene, "Main Camera"), "Camera")["backgroundColor"]);
    for (const char* name : {"StageHint", "SteerHint"}) {
        const nlohmann::json* hint = FindIn(scene, name);
        ASSERT_NE(hint, nullptr) << name;
        EXPECT_GE(Contrast(FromHex(Component(*hint, "TextLabel")["color"]), sky), kReadable) << name;
    }
}
