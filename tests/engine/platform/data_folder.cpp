// Which folder the game saves into, for every mix of option and environment.
#include "engine/platform/data_folder.hpp"

#include <gtest/gtest.h>

#include <map>

#include "tests/engine/platform/temp_folder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;

using platform_test::Env;

// Each row hands ResolveDataFolder its own override and its own set of variables through Env, so
// the expected folder comes from the row and not from the machine running the test.
TEST(DataFolder, ResolvesInOrderOverrideThenEnvironmentThenHome) {
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> override_path;
        std::map<std::string, std::string> env;
        std::filesystem::path expected;
    };
    // All three variables are set together, so a row using this map shows which source wins, not
    // merely that one works.
    const std::map<std::string, std::string> all = {
        {"BOBBIN_DATA_DIR", "/env/dir"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ada"}};
    // The sources differ in what is added: "/xdg" becomes "/xdg/bobbin" and "/home/ada" becomes
    // "/home/ada/.local/share/bobbin", while the option and BOBBIN_DATA_DIR stay as written. A
    // relative "rel/dir" is therefore kept, but a relative "xdg" falls through to HOME.
    const Case cases[] = {
        {"the option beats everything", "/opt/save", all, "/opt/save"},
        {"an empty option counts as none", std::filesystem::path(), all, "/env/dir"},
        {"BOBBIN_DATA_DIR beats XDG", std::nullopt, all, "/env/dir"},
        {"BOBBIN_DATA_DIR is used as given", std::nullopt, {{"BOBBIN_DATA_DIR", "rel/dir"}}, "rel/dir"},
        {"an empty BOBBIN_DATA_DIR is unset", std::nullopt,
         {{"BOBBIN_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ada"}}, "/xdg/bobbin"},
        {"XDG beats HOME", std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ada"}}, "/xdg/bobbin"},
        {"a relative XDG is ignored", std::nullopt, {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/home/ada"}},
         "/home/ada/.local/share/bobbin"},
        {"an empty XDG is unset", std::nullopt, {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ada"}},
         "/home/ada/.local/share/bobbin"},
        {"HOME alone", std::nullopt, {{"HOME", "/home/ada"}}, "/home/ada/.local/share/bobbin"},
        {"nothing at all", std::nullopt, {}, "bobbin-data"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveDataFolder(c.override_path, Env(c.env)), c.expected) << c.name;
}

TEST(DataFolder, PathFollowsTheOverrideAndDoesNotCreateTheFolder) {
    platform_test::TempFolder folder;
    // Neither level exists in the new temporary folder, so the exists check below would notice if
    // setting or reading the path made one.
    auto chosen = folder / "saves/bobbin";

    testing_support::ScopedDataFolder data(chosen);
    EXPECT_EQ(DataFolder::Override(), chosen);
    EXPECT_EQ(DataFolder::Path(), chosen);
    EXPECT_FALSE(std::filesystem::exists(chosen));

    DataFolder::SetOverride(folder / "other");
    EXPECT_EQ(DataFolder::Path(), folder / "other");

    DataFolder::ClearOverride();
    EXPECT_EQ(DataFolder::Override(), std::nullopt);
    // The exact folder depends on the variables of the machine, so the test can only say which one
    // it is not.
    EXPECT_NE(DataFolder::Path(), folder / "other");  // back to the environment's folder
}
