// bobbin-author: the level author's tools.
//   bobbin-author align FILE...   aligns every scissor's aim marker and name, and writes the file back
//   bobbin-author save FILE       prints the player record a save file holds
//   bobbin-author check TEMPLATE... checks nothing the game sets while playing preset in the file,
//                                 markers aligned, names from colours, every scissor aimed at
//                                 something, the level solvable and its win not a matter of when
//                                 each tap comes, slow or fast; one line per problem
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/data/document_cache.hpp"
#include "engine/platform/file_io.hpp"
#include "game/data/nrbf_codec.hpp"
#include "game/game_setup.hpp"
#include "game/puzzle/level_alignment.hpp"
#include "game/puzzle/level_check.hpp"

namespace {
int PrintSave(const std::string& path) {
    std::string error;
    auto bytes = engine::ReadFileBytes(path, &error);
    if (!bytes) {
        engine::Log::Error(error);
        return 1;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    auto decoded = Halvane::Scripts::Managers::DecodeGameData({data, bytes->size()});
    if (!decoded.data) {
        engine::Log::Error(path + ": " + decoded.error);
        return 1;
    }
    const auto& d = *decoded.data;
    std::cout << "Version " << d.Version << "\nLevel " << d.Level << "\nCoins " << d.Coins << "\nHighScore "
              << d.HighScore << "\nDayCount " << d.DayCount << "\nLastLogin " << (d.LastLogin ? *d.LastLogin : "(none)")
              << "\n";
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"bobbin-author: tools for Bobbin's level files"};
    cli.require_subcommand(1);
    std::vector<std::string> files;
    bool dry_run = false;
    CLI::App* align = cli.add_subcommand("align", "Place every scissor's aim marker and name it from its colour");
    align->add_option("files", files, "Level or template files")->required()->check(CLI::ExistingFile);
    align->add_flag("--dry-run", dry_run, "Report what would change without writing");
    std::string save_file;
    CLI::App* save = cli.add_subcommand("save", "Print the player record a save file (RV.dat) holds");
    save->add_option("file", save_file, "The save file")->required()->check(CLI::ExistingFile);
    std::vector<std::string> checked;
    CLI::App* check = cli.add_subcommand("check", "Check levels: nothing preset, aligned, named, aimed at something, solvable at any pace");
    check->add_option("templates", checked, "Level template names (Level3) or file paths")->required();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }

    if (*save) return PrintSave(save_file);

    game::RegisterGameComponents();
    if (!game::ReadGameLayerNames()) return 1;
    int status = 0;
    if (*check) {
        for (const std::string& name : checked) {
            const std::vector<std::string> problems = CheckLevel(name);
            for (const std::string& problem : problems) engine::Log::Error(problem);
            if (!problems.empty()) status = 1;
            else std::cout << name << ": ok\n";
        }
        return status;
    }
    for (const std::string& file : files) {
        LevelAlignment result = AlignLevelFile(file, dry_run);
        if (!result.ok) {
            engine::Log::Error(result.error);
            status = 1;
            continue;
        }
        // The file may have been written back: whatever loads it next in this run reads it anew.
        if (!dry_run) engine::DocumentCache::Invalidate(file);
        std::cout << file << ": " << result.scissors << " scissors, " << result.changed
                  << (dry_run ? " would change" : " changed") << "\n";
    }
    return status;
}
