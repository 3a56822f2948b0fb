// SaveLoadManager: where save files live, and reading, writing and deleting
// them. A save file is one player record as an MS-NRBF stream, kept at the
// data folder + folder name + "/" + file name (the player record: "<data>/GD/RV.dat").
//
// Every write goes through the crash-safe file write, so a crash or a full disk
// mid-save leaves the old file whole. A file that is there but can't be read or
// decoded is moved aside to its name + ".bad" before anything can overwrite it,
// with the copies of earlier damage numbered on, so nothing the player had is lost.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "game/data/game_data.hpp"

namespace Halvane::Scripts::Managers {

// The most a save file may hold: a player record takes a few hundred bytes, so a larger
// file is not one (a link to /dev/zero would otherwise fill the memory).
constexpr std::size_t kMaxSaveFileBytes = 1 << 20;

class SaveLoadManager {
public:
    SaveLoadManager() = delete;

    // The data folder + folderName + "/" (folderName starts with "/", e.g. "/GD").
    static std::string DetermineSavePath(const std::string& folderName);

    // Replaces the file with objectToSave, creating the folder when needed. False, after
    // one error line naming the file, when it could not be written; the old file is then as it was.
    static bool Save(const GameData& objectToSave, const std::string& fileName, const std::string& folderName);

    // The record in the file; none when the folder or the file is missing, and none
    // when the file can't be read or doesn't start with one whole record: then one warning
    // line is logged and the file is moved to fileName + ".bad", earlier damaged copies
    // moving on to ".bad.1", ".bad.2" and so on (the oldest goes past the last one kept).
    // Bytes after a whole record are left unread, as the .NET reader does.
    static std::optional<GameData> Load(const std::string& fileName, const std::string& folderName);

    // Deletes the file when it exists.
    static void DeleteSave(const std::string& fileName, const std::string& folderName);
    // Deletes the folder and everything in it when the folder exists.
    static void DeleteSaveFolder(const std::string& folderName);
    // Deletes a folder tree: first the files directly inside (read-only ones too), then each
    // sub-folder depth first, then the folder itself. Links are removed, never followed.
    static void DeleteDirectory(const std::string& targetDir);

    // What a damaged save file's name gets when it is moved aside; older copies are
    // numbered on (".bad.1", ".bad.2", ...).
    static constexpr const char* kBadSuffix = ".bad";
};

}  // namespace Halvane::Scripts::Managers
