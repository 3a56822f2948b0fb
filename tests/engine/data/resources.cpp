// Resources: sprite names stand for PNG files under assets/sprites, folders
// included, the way the interface finds an item's icon ("Icons/Cap").
#include "engine/data/resources.hpp"

#include <gtest/gtest.h>

#include "engine/render/capture.hpp"
#include "engine/render/texture.hpp"
#include "tests/engine/platform/temp_folder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;

namespace {

TEST(Resources, ASpriteNameIsAPictureUnderTheSpritesFolder) {
    testing_support::ScopedAssetsRoot root("/game/assets");
    struct Case {
        const char* name;
        const char* path;  // empty: refused
    };
    const Case cases[] = {
        {"Gear", "/game/assets/sprites/Gear.png"},
        {"Icons/Cap", "/game/assets/sprites/Icons/Cap.png"},
        {"Icons/CAPE_Hero", "/game/assets/sprites/Icons/CAPE_Hero.png"},
        {"../Gear", ""},
        {"Icons/../../secret", ""},
        {"/etc/passwd", ""},
        {"Icons/", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::SpritePath(c.name).string(), c.path) << c.name;
}

TEST(Resources, APictureInASpriteSubfolderReadsByItsName) {
    platform_test::TempFolder assets;
    testing_support::ScopedAssetsRoot root(assets.Path());
    // A 2 x 1 see-through picture, written as the icon studio writes its icons.
    ASSERT_TRUE(Capture::WritePng((assets / "sprites" / "Icons" / "Cap.png").string(), 2, 1, 4,
                                  {255, 0, 0, 255, 0, 0, 0, 0}));
    std::string error;
    std::optional<ImagePixels> icon = LoadImageFile(Resources::SpritePath("Icons/Cap"), error);
    ASSERT_TRUE(icon) << error;
    EXPECT_EQ(icon->width, 2);
    EXPECT_EQ(icon->pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 0, 0}));
}

}  // namespace
