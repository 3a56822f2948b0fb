// bobbin-author: the level author's tools.
//   bobbin-author align FILE...   aligns every scissor's aim marker and name, and writes the file back
//   bobbin-author save FILE       prints the player record a save file holds
//   bobbin-author check TEMPLATE... checks nothing the game sets while playing preset in the file,
//                                 markers aligned, names from colours, every scissor aimed at
//                                 something, the level solvable and its win not a matter of when
//                                 each tap comes, slow or fast; one line per problem
//   bobbin-author generate --seed N --taps K --props LIST [--boards N] --out FILE
//                                 builds boards from the seed until one is proven as check
//                                 proves a level, won in no fewer than K taps, and writes it
//                                 with its origin (the arguments) in FILE's .origin beside it
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/data/document_cache.hpp"
#include "engine/data/json_writer.hpp"
#include "engine/platform/file_io.hpp"
#include "game/data/nrbf_codec.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/game_setup.hpp"
#include "game/puzzle/level_alignment.hpp"
#include "game/puzzle/level_check.hpp"
#include "game/puzzle/level_generator.hpp"

namespace {
int PrintSave(const std::string& path) {
    std::string error;
    auto bytes = engine::ReadFileBytes(path, {Halvane::Scripts::Managers::kMaxSaveFileBytes, true}, &error);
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

// The side file that says where a level file came from: Level20.json's is Level20.origin.
std::filesystem::path OriginPath(const std::filesystem::path& level) {
    std::filesystem::path origin = level;
    return origin.replace_extension(".origin");
}

int Generate(const GenerateOptions& options, const std::string& out) {
    const std::string name = std::filesystem::path(out).stem().string();
    GeneratedLevel level = GenerateLevel(options, name);
    if (!level.ok) {
        engine::Log::Error(out + ": " + level.error + " (try another --seed)");
        return 1;
    }
    engine::WriteResult written = engine::WriteFileAtomic(out, engine::FormatJson(level.document));
    if (written.ok) written = engine::WriteFileAtomic(OriginPath(out), "generated: " + GenerateArguments(options) + "\n");
    if (!written.ok) {
        engine::Log::Error(written.error);
        return 1;
    }
    std::cout << out << ": won in " << level.fewestTaps << ", " << level.wrongFirstTaps << "/" << level.firstTaps
              << " wrong first taps (" << level.built << " boards built, " << level.proved << " played through)\n";
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"bobbin-author: tools for Bobbin's level files"};
    cli.set_version_flag("--version", std::string("bobbin-author ") + BOBBIN_VERSION);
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
    GenerateOptions generate_options;
    std::string props = "none";
    std::string out;
    CLI::App* generate = cli.add_subcommand(
        "generate", "Build a level from a seed and keep it only when check passes on it and its fewest taps are K");
    generate->add_option("--seed", generate_options.seed, "Seed of the boards built (the same arguments make the same file)")
        ->required();
    generate->add_option("--taps", generate_options.taps, "The fewest taps the level needs: its ropes and scissors")
        ->required()
        ->check(CLI::Range(kMinGeneratedTaps, kMaxGeneratedTaps));
    generate->add_option("--props", props,
                         "Props to use, each at least once: none, or some of turn (quarter turns), slide (sliding ropes), "
                         "spin (spinning scissors), comma separated");
    generate->add_option("--boards", generate_options.candidates, "Boards to build before giving up")
        ->check(CLI::Range(1, 100000));
    generate->add_option("--out", out, "The level file to write (replaced when it exists)")->required();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }

    if (*save) return PrintSave(save_file);
    if (*generate) {
        std::string error;
        if (!ParseProps(props, &generate_options.props, &error)) {
            engine::Log::Error("--props: " + error);
            return 2;
        }
        if (std::filesystem::path(out).extension() != ".json") {
            engine::Log::Error("--out: " + out + ": a level file's name ends in .json");
            return 2;
        }
    }

    game::RegisterGameComponents();
    if (!game::ReadGameLayerNames()) return 1;
    if (*generate) return Generate(generate_options, out);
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
