/*
 * Turns a player record into a file and back, and removes such files. A save encodes the record in
 * memory and hands the bytes to the crash-safe write. A load checks folder and file, reads under a
 * size limit and decodes; a file that fails either of the last two steps is moved aside, and the
 * caller gets none. The deletes build their paths the same way, and folders are taken down
 * recursively. No state is kept between calls.
 */
#include "game/data/save_load_manager.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/file_io.hpp"
#include "game/data/nrbf_codec.hpp"

namespace fs = std::filesystem;

namespace Halvane::Scripts::Managers {

namespace {

// Moves a file that can't be loaded out of the way of the next save, beside the
// copies of earlier damage, and says so in one line.
void KeepAside(const std::string& file, const std::string& reason) {
    const engine::AsideResult aside = engine::MoveAside(file, SaveLoadManager::kBadSuffix);
    if (!aside.ok) {
        engine::Log::Warning("The save file " + file + " can't be loaded (" + reason +
                             ") and could not be moved aside: " + aside.error);
        return;
    }
    std::string line = "The save file " + file + " can't be loaded (" + reason + "); it is kept as " + aside.kept.string();
    if (!aside.dropped.empty()) line += ", and the oldest damaged copy " + aside.dropped.string() + " is dropped";
    engine::Log::Warning(line);
}

void ReportDeleteFailure(const fs::path& path, const std::error_code& ec) {
    engine::Log::Error("Can't delete " + path.string() + ": " + ec.message());
}

}  // namespace

std::string SaveLoadManager::DetermineSavePath(const std::string& folderName) {
    // Plain text joining: no separator is put before folderName, which is why it has to bring its
    // own slash.
    return engine::DataFolder::Path().string() + folderName + "/";
}

bool SaveLoadManager::Save(const GameData& objectToSave, const std::string& fileName, const std::string& folderName) {
    const std::string file = DetermineSavePath(folderName) + fileName;
    const std::vector<std::uint8_t> stream = EncodeGameData(objectToSave);
    // The crash-safe write also creates the folder and its parents when they are missing.
    engine::WriteResult written = engine::WriteFileAtomic(file, std::as_bytes(std::span(stream)));
    if (!written) engine::Log::Error(written.error);
    return written.ok;
}

std::optional<GameData> SaveLoadManager::Load(const std::string& fileName, const std::string& folderName) {
    const std::string folder = DetermineSavePath(folderName);
    const std::string file = folder + fileName;
    std::error_code ec;
    // With ec given, a failed check also answers false, so a folder that can't be examined counts
    // as missing.
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    // Looks at the entry itself, not at a link's target, so a dangling link counts as present and
    // goes on to the read.
    const fs::file_status status = fs::symlink_status(file, ec);
    // Tested before ec because a missing file can set ec too; the other way round, a first run
    // without a save would log a warning.
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (ec) {
        // Can't even look at it: leave it where it is, the next save will meet the same wall.
        engine::Log::Warning("The save file " + file + " can't be checked: " + ec.message());
        return std::nullopt;
    }

    std::string error;
    std::optional<std::vector<std::byte>> bytes = engine::ReadFileBytes(file, engine::DataFileLimits(kMaxSaveFileBytes), &error);
    if (!bytes) {
        KeepAside(file, error);
        return std::nullopt;
    }
    // Only a view of the bytes under another type, with no copy, so the buffer has to outlive the
    // decode.
    DecodeResult decoded = DecodeGameData(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!decoded.data) {
        KeepAside(file, decoded.error);
        return std::nullopt;
    }
    if (decoded.ignoredBytes > 0)
        engine::Log::Info("The save file " + file + " has " + std::to_string(decoded.ignoredBytes) +
                          " more bytes after its record; they are left unread");
    return decoded.data;
}

void SaveLoadManager::DeleteSave(const std::string& fileName, const std::string& folderName) {
    const fs::path file = DetermineSavePath(folderName) + fileName;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return;
    // Remove gives false without an error when the file has vanished since the check; that is no
    // failure.
    if (!fs::remove(file, ec) && ec) ReportDeleteFailure(file, ec);
}

void SaveLoadManager::DeleteSaveFolder(const std::string& folderName) {
    const std::string folder = DetermineSavePath(folderName);
    std::error_code ec;
    if (fs::is_directory(folder, ec)) DeleteDirectory(folder);
}

void SaveLoadManager::DeleteDirectory(const std::string& targetDir) {
    const fs::path dir = targetDir;
    std::error_code ec;
    // On this system a file's own read-only flag doesn't stop its deletion, the folder's does:
    // make the folder writable first.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);

    // Entries are gathered before any is deleted, since a directory iterator need not cope with
    // entries removed during the walk.
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // A link to a folder is not a directory here, so it joins the files and the recursion
        // never enters its target.
        const fs::file_status status = it->symlink_status(ec);
        if (fs::is_directory(status)) folders.push_back(it->path());
        else files.push_back(it->path());
    }
    if (ec) ReportDeleteFailure(dir, ec);

    for (const fs::path& file : files) {
        std::error_code file_ec;
        // Changing permissions follows links and would alter the target, perhaps outside this
        // tree.
        if (!fs::is_symlink(fs::symlink_status(file, file_ec)))
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, file_ec);
        if (!fs::remove(file, file_ec) && file_ec) ReportDeleteFailure(file, file_ec);
    }
    for (const fs::path& folder : folders) DeleteDirectory(folder.string());

    std::error_code dir_ec;
    // Remove takes only an empty folder, so this comes last. One undeletable file in a/b is
    // reported for the file, then for b, then for a.
    if (!fs::remove(dir, dir_ec) && dir_ec) ReportDeleteFailure(dir, dir_ec);
}

}  // namespace Halvane::Scripts::Managers
