// The source folders form layers: the README's folder map gives each folder of
// engine/, game/ and app/ its layer, and every include must go to the file's own
// folder or down to a lower layer. A forward declaration is a tie too: `class X;`
// may name a type of its own folder or of a lower layer, never one defined only
// above or beside it. The engine's core and math use no JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/recorder.hpp"

namespace fs = std::filesystem;

namespace {

// Holds the project's includes against the layers that the README's folder map gives.
// ReadFolderMap turns the table into a lookup from folder to layer number, and LayerFaults walks
// the source files and returns one line of text for each fault. An include may stay in its own
// folder or go to a lower number; a higher number, or another folder with the same number, is a
// fault. One test runs this on the real tree, found as the parent of BOBBIN_TEST_DIR, and the
// others on small trees with known faults.
const fs::path kSourceRoot = fs::path(BOBBIN_TEST_DIR).parent_path();
// These are both the folders searched for source files and the ones whose includes are judged. A
// quoted include that starts with another name is passed over.
const std::vector<std::string> kLayeredTops = {"engine", "game", "app"};
// Compared with a file's folder as a whole, so each entry covers that one folder and not folders
// inside it.
const std::vector<std::string> kWithoutJson = {"engine/core", "engine/math"};

// The layers can be used only while error is empty. After a failure they may hold the rows read up
// to that point, so callers check error first.
struct FolderMap {
    std::map<std::string, int> layers;  // folder -> layer
    std::string error;                  // why the map could not be read
};

// The "| layer | folder | ... |" rows under the README's "## Folder map" heading.
FolderMap ReadFolderMap(const fs::path& readme) {
    FolderMap map;
    std::ifstream in(readme);
    // The comma operator stores the message first and then yields the map, so one statement both
    // sets the error and returns it.
    if (!in) return map.error = "can't open " + readme.string(), map;
    // The first column must be a number, which leaves out the table's header and its dashed line.
    // The folder must be plain lower-case letters, underscores and slashes.
    const std::regex row(R"(^\|\s*(\d+)\s*\|\s*([a-z_/]+)\s*\|)");
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        // Each "## " heading decides anew whether the rows below count, so the next one ends the
        // map. The heading must match to the last character. A "### " heading does not start with
        // "## " and changes nothing.
        if (line.rfind("## ", 0) == 0) inSection = line == "## Folder map";
        std::smatch m;
        if (inSection && std::regex_search(line, m, row)) {
            // Checked before the store, since operator[] would quietly replace the first row's
            // layer with the second's.
            if (map.layers.count(m[2])) return map.error = m[2].str() + " has two rows", map;
            map.layers[m[2]] = std::stoi(m[1]);
        }
    }
    if (map.layers.empty()) map.error = readme.string() + " has no folder map";
    return map;
}

// "engine/core/world.cpp" -> "engine/core"; "game/game_setup.hpp" -> "game".
std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().generic_string(); }

// The .cpp and .hpp files of engine/, game/ and app/, relative to `root`, in a fixed order.
std::vector<std::string> SourceFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (const std::string& top : kLayeredTops) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".hpp"))
                files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The code is not indented inside namespaces, so a class or struct that starts a
// line is at namespace scope: a definition when a body or a base list follows the
// name, a forward declaration when a semicolon does.
const std::regex kClassDefinition(
    R"(^(?:template\s*<[^;{]*>\s*)?(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?:\{|:(?!:)))");
const std::regex kForwardDeclaration(R"(^(?:template\s*<[^;{]*>\s*)?(?:class|struct)\s+(\w+)\s*;)");

// Type name -> the folders whose headers define a type of that name.
std::map<std::string, std::set<std::string>> DefiningFolders(const fs::path& root,
                                                             const std::vector<std::string>& files) {
    std::map<std::string, std::set<std::string>> defined;
    for (const std::string& file : files) {
        if (fs::path(file).extension() != ".hpp") continue;
        std::ifstream in(root / file);
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, kClassDefinition)) defined[m[1]].insert(FolderOf(file));
    }
    return defined;
}

// Why a tie from a folder of layer `own` to one of layer `theirs` breaks the layers, or "".
std::string TieFault(int own, int theirs) {
    if (theirs > own) return "up from layer " + std::to_string(own) + " to " + std::to_string(theirs);
    if (theirs == own) return "sideways within layer " + std::to_string(own);
    return "";
}

// Every include and forward declaration under `root` that breaks the layers, one line each.
// A name defined in several folders (two namespaces may each have a `State`) is a
// fault only when none of them is the declaring folder or below it, so a declaration
// that can be meant for a type within reach is never blamed; when it is a fault the
// lowest of the folders is named.
std::vector<std::string> LayerFaults(const fs::path& root, const FolderMap& map) {
    std::vector<std::string> faults;
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const std::vector<std::string> files = SourceFiles(root);
    const std::map<std::string, std::set<std::string>> defined = DefiningFolders(root, files);
    for (const std::string& file : files) {
        const std::string folder = FolderOf(file);
        auto own = map.layers.find(folder);
        if (own == map.layers.end()) {
            faults.push_back(folder + " (of " + file + ") is not in the folder map");
            continue;
        }
        std::ifstream in(root / file);
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            std::smatch m;
            if (std::regex_search(line, m, kForwardDeclaration)) {
                auto definitions = defined.find(m[1]);
                if (definitions == defined.end() || definitions->second.count(folder)) continue;
                const std::string* lowest = nullptr;
                int lowestLayer = 0;
                for (const std::string& at : definitions->second) {
                    auto layer = map.layers.find(at);
                    if (layer == map.layers.end()) continue;  // reported as an unmapped folder
                    if (!lowest || layer->second < lowestLayer) lowest = &at, lowestLayer = layer->second;
                }
                const std::string why = lowest ? TieFault(own->second, lowestLayer) : "";
                if (!why.empty())
                    faults.push_back(file + ":" + std::to_string(lineNumber) + " declares " + m[1].str() + " of " +
                                     *lowest + ": " + why);
                continue;
            }
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[2];
            const std::string where = file + ":" + std::to_string(lineNumber) + " includes " + target;
            if (m[1] == "<") {
                for (const std::string& plain : kWithoutJson)
                    if (folder == plain && target.rfind("nlohmann/", 0) == 0)
                        faults.push_back(where + ": " + plain + " uses no JSON");
                continue;
            }
            const std::string targetTop = target.substr(0, target.find('/'));
            if (std::find(kLayeredTops.begin(), kLayeredTops.end(), targetTop) == kLayeredTops.end()) continue;
            const std::string targetFolder = FolderOf(target);
            if (targetFolder == folder) continue;
            auto theirs = map.layers.find(targetFolder);
            if (theirs == map.layers.end()) faults.push_back(where + ": " + targetFolder + " is not in the folder map");
            else if (const std::string why = TieFault(own->second, theirs->second); !why.empty())
                faults.push_back(where + ": " + why);
        }
    }
    return faults;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines) out << "  " << line << "\n";
    return out.str();
}

TEST(FolderLayers, EveryIncludeAndForwardDeclarationOfTheSourceGoesDownTheReadmesFolderMap) {
    const FolderMap map = ReadFolderMap(kSourceRoot / "README.md");
    ASSERT_TRUE(map.error.empty()) << map.error;
    for (const char* folder : {"engine/core", "engine/data", "engine/app", "game/puzzle", "game/flow"})
        EXPECT_TRUE(map.layers.count(folder)) << folder << " has no row";
    const std::vector<std::string> faults = LayerFaults(kSourceRoot, map);
    EXPECT_TRUE(faults.empty()) << "includes and forward declarations against the folder map:\n" << Lines(faults);
}

// A small tree with one include and one forward declaration of each kind shows what
// the check catches: a nested type, one defined in a .cpp and one defined in the
// declaring folder too are not ties.
TEST(FolderLayers, ATreeWithIncludesAndDeclarationsUpSidewaysAndIntoUnmappedFoldersIsCaughtLineByLine) {
    const fs::path root = testing_support::MakeTempDir();
    auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("README.md",
          "## Folder map\n| layer | folder | what |\n|---|---|---|\n"
          "| 1 | engine/core | c |\n| 2 | engine/data | d |\n| 2 | engine/ui | u |\n| 3 | game | g |\n"
          "## Levels\n| 9 | engine/other | a row of another table is not the map |\n");
    write("engine/core/ok.cpp", "#include \"engine/core/ok.hpp\"\n#include <vector>\n");
    write("engine/core/up.cpp", "#include <string>\n#include \"engine/data/file.hpp\"\n");
    write("engine/core/json.hpp", "  #  include <nlohmann/json.hpp>\n");
    write("engine/data/side.cpp", "#include \"engine/ui/widget.hpp\"\n#include \"engine/core/ok.hpp\"\n");
    write("engine/data/other.cpp", "#include \"engine/other/thing.hpp\"\n");
    write("game/setup.cpp", "#include \"engine/data/file.hpp\"\n#include \"game/setup.hpp\"\n");
    write("game/runner/run.cpp", "#include \"game/setup.hpp\"\n");
    // Declarations: Widget is defined above core and beside data; State both in core and in game.
    write("engine/ui/widget.hpp",
          "namespace engine {\n\ntemplate <class T>\nclass Widget final : public Base {\n    struct Part {};\n};\n"
          "struct State {\n};\n}\n");
    write("engine/ui/widget.cpp", "struct Local {\n};\n");
    write("engine/core/state.hpp", "struct State {};\n");
    write("engine/core/fwd.hpp",
          "namespace engine {\nclass Widget;  // a ui type\nstruct State;\nstruct Part;\nstruct Local;\n"
          "class Unknown;\n}\nclass Tool {\n    class Widget;\n};\n");
    write("engine/data/fwd.hpp", "struct Widget;\n");
    write("game/fwd.hpp", "class Widget;\nstruct State;\n");

    const FolderMap map = ReadFolderMap(root / "README.md");
    ASSERT_TRUE(map.error.empty()) << map.error;
    EXPECT_EQ(map.layers.size(), 4u);
    std::vector<std::string> faults = LayerFaults(root, map);
    std::sort(faults.begin(), faults.end());
    const std::vector<std::string> expected = {
        "engine/core/fwd.hpp:2 declares Widget of engine/ui: up from layer 1 to 2",
        "engine/core/json.hpp:1 includes nlohmann/json.hpp: engine/core uses no JSON",
        "engine/core/up.cpp:2 includes engine/data/file.hpp: up from layer 1 to 2",
        "engine/data/fwd.hpp:1 declares Widget of engine/ui: sideways within layer 2",
        "engine/data/other.cpp:1 includes engine/other/thing.hpp: engine/other is not in the folder map",
        "engine/data/side.cpp:1 includes engine/ui/widget.hpp: sideways within layer 2",
        "game/runner (of game/runner/run.cpp) is not in the folder map",
    };
    EXPECT_EQ(faults, expected) << Lines(faults);
}

TEST(FolderLayers, AReadmeWithoutAMapOrWithAFolderTwiceIsRefused) {
    const fs::path root = testing_support::MakeTempDir();
    // The row itself is well formed. It is passed over because no "## Folder map" heading comes
    // before it, which leaves the map empty.
    std::ofstream(root / "none.md") << "# Bobbin\n| 1 | engine/core | not under the heading |\n";
    EXPECT_NE(ReadFolderMap(root / "none.md").error.find("has no folder map"), std::string::npos);
    std::ofstream(root / "twice.md") << "## Folder map\n| 1 | engine/core | a |\n| 2 | engine/core | b |\n";
    EXPECT_EQ(ReadFolderMap(root / "twice.md").error, "engine/core has two rows");
    EXPECT_NE(ReadFolderMap(root / "missing.md").error.find("can't open"), std::string::npos);
}

}  // namespace
