// Level alignment: what the level author runs after moving pieces. Every scissor
// of a level file gets its aim marker placed (by ray cast, or forwardDistance
// ahead) and its name and its marker's name from its colour, and the file is
// written back, so level files stay aligned.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

struct LevelAlignment {
    bool ok = false;
    std::string error;
    int scissors = 0;   // scissors found
    int changed = 0;    // scissors whose file entry changed
    nlohmann::ordered_json document;  // the aligned file
};

// Aligns the scissors of one level document; `file` names it in messages.
LevelAlignment AlignLevelDocument(const nlohmann::ordered_json& document, const std::string& file);
// Reads, aligns and (unless dry_run) writes back one file, in the tools' layout of JSON.
LevelAlignment AlignLevelFile(const std::string& path, bool dry_run);
