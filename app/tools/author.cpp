// bobbin-author: the level author's tools.
//   bobbin-author align FILE...   aligns every scissor's aim marker and name, and writes the file back
#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/data/resources.hpp"
#include "game/game_setup.hpp"
#include "game/puzzle/level_alignment.hpp"

int main(int argc, char** argv) {
    CLI::App cli{"bobbin-author: tools for Bobbin's level files"};
    cli.require_subcommand(1);
    std::vector<std::string> files;
    bool dry_run = false;
    CLI::App* align = cli.add_subcommand("align", "Place every scissor's aim marker and name it from its colour");
    align->add_option("files", files, "Level or template files")->required()->check(CLI::ExistingFile);
    align->add_flag("--dry-run", dry_run, "Report what would change without writing");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }

    game::RegisterGameComponents();
    engine::Layers::LoadNames(engine::Resources::AssetsRoot() / "layers.json");
    int status = 0;
    for (const std::string& file : files) {
        LevelAlignment result = AlignLevelFile(file, dry_run);
        if (!result.ok) {
            engine::Log::Error(result.error);
            status = 1;
            continue;
        }
        std::cout << file << ": " << result.scissors << " scissors, " << result.changed
                  << (dry_run ? " would change" : " changed") << "\n";
    }
    return status;
}
