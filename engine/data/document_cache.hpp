// DocumentCache: scene and template files parsed once per process and shared by every
// world. A world builds its own objects from a shared document; documents never change
// once handed out, and objects are never shared.
//
// A cached document is read again when its file is no longer the one that was read: a
// different size, modification time or file (a save that renames a new file over the old
// one), so a level edited while the game runs is seen by the next world or scene load
// that asks for it. Tools that write files call Invalidate so nothing depends on clocks.
//
// Files that can't be read or are not JSON are never kept: each request reads them
// again and gives the same error line, and a file fixed since is read as it is now.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct DocumentLookup {
    std::shared_ptr<const nlohmann::json> document;  // null on failure
    std::string error;                               // "<file>: ..." on failure, empty on success
    bool Ok() const { return document != nullptr; }
};

namespace DocumentCache {
// The parsed file, from the cache when the file on disk is still the one read last.
// Thread-safe; the document stays valid for as long as the caller keeps it.
DocumentLookup Get(const std::filesystem::path& file);
// Forgets one file (any spelling of its path); the next Get reads it again.
void Invalidate(const std::filesystem::path& file);
// Forgets every file.
void Clear();
// How many times this process has read the file from disk (any spelling of its path).
std::size_t ReadCount(const std::filesystem::path& file);
}  // namespace DocumentCache

}  // namespace engine
