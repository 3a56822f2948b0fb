// Where the game reads its assets: the environment, an install beside the program, or
// the source tree, on real folders.
#include "engine/platform/assets_folder.hpp"

#include <gtest/gtest.h>

#include <map>

#include "tests/engine/platform/temp_folder.hpp"

using namespace engine;

using platform_test::Env;

// Runs the folder choice over real directories, one case per rule. A non-empty environment value
// wins as it stands, even if no such folder exists; next comes the installed path taken from the
// program's folder, if it is a directory; the source tree is the last resort and is returned
// without having to exist.
TEST(AssetsFolder, ResolvesInOrderEnvironmentThenInstallThenSourceTree) {
    platform_test::TempFolder root;
    // An installed prefix: bin/ with share/bobbin/assets/ beside it, and a build tree's
    // program folder with nothing installed beside it.
    std::filesystem::create_directories(root / "prefix/bin");
    std::filesystem::create_directories(root / "prefix/share/bobbin/assets");
    // From here the installed path leads to share/bobbin/assets directly under the root, which is
    // never created.
    std::filesystem::create_directories(root / "build");
    platform_test::PutFile(root / "prefix/share/notes", "a file where a folder is looked for");
    // The installed path is relative to the program's folder. Paths compare by their text, so the
    // result must have its ".." folded away: prefix/bin/../share becomes prefix/share.
    const std::filesystem::path installed = "../share/bobbin/assets", source = "/src/bobbin/assets";
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::filesystem::path program, installed, expected;
    };
    const Case cases[] = {
        {"BOBBIN_ASSETS_DIR beats the install", {{"BOBBIN_ASSETS_DIR", "/my/assets"}}, root / "prefix/bin", installed,
         "/my/assets"},
        {"BOBBIN_ASSETS_DIR is used as given", {{"BOBBIN_ASSETS_DIR", "rel/assets"}}, {}, installed, "rel/assets"},
        {"an empty BOBBIN_ASSETS_DIR is unset", {{"BOBBIN_ASSETS_DIR", ""}}, root / "prefix/bin", installed,
         root / "prefix/share/bobbin/assets"},
        {"the install beside the program", {}, root / "prefix/bin", installed, root / "prefix/share/bobbin/assets"},
        {"a build tree has no install beside it", {}, root / "build", installed, source},
        {"a file is not an assets folder", {}, root / "prefix/bin", "../share/notes", source},
        {"no program folder known", {}, {}, installed, source},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveAssetsFolder(Env(c.env), c.program, c.installed, source), c.expected) << c.name;
}

TEST(AssetsFolder, ProgramFolderIsTheRunningProgramsOwn) {
    const std::filesystem::path folder = ProgramFolder();
    // Stops here when the folder is unknown, as an empty path would turn the next check into one
    // of the working directory.
    ASSERT_FALSE(folder.empty());
    // The running program is the test binary itself, so it must be found in its own folder.
    EXPECT_TRUE(std::filesystem::exists(folder / "engine_tests"));
}
