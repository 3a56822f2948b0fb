#include "engine/data/document_cache.hpp"

#include <sys/stat.h>

#include <mutex>
#include <unordered_map>

#include "engine/platform/file_io.hpp"
#include "engine/platform/json_text.hpp"

namespace engine {

namespace {

// What says a file on disk is still the one that was read: a save that renames a new
// file over the old one changes the inode, an edit in place the size or the time.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedSeconds = 0;
    long nanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// The file's stamp, or why it cannot be read ("" when it is simply not there).
std::optional<std::string> StampOf(const std::filesystem::path& file, FileStamp& stamp) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::string();
    if (!S_ISREG(status.st_mode)) return std::string(": it is not a regular file");
    stamp = {status.st_dev, status.st_ino, status.st_size, static_cast<long long>(status.st_mtim.tv_sec),
             status.st_mtim.tv_nsec};
    return std::nullopt;
}

// One spelling for every path of a file, so "assets/x.json" and "/work/assets/./x.json" share.
std::string KeyOf(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path key = std::filesystem::weakly_canonical(file, ec);
    if (ec) key = std::filesystem::absolute(file, ec).lexically_normal();
    return key.string();
}

struct Entry {
    FileStamp stamp;
    std::shared_ptr<const nlohmann::json> document;
};

struct Cache {
    std::mutex guard;
    std::unordered_map<std::string, Entry> entries;
    std::unordered_map<std::string, std::size_t> reads;
};

Cache& Shared() {
    static Cache cache;
    return cache;
}

DocumentLookup Failure(std::string error) {
    DocumentLookup lookup;
    lookup.error = std::move(error);
    return lookup;
}

// Reads and parses the file; the error names it as the caller spelled it.
DocumentLookup ReadDocument(const std::filesystem::path& file) {
    std::string why;
    std::optional<std::string> text = ReadFileText(file, kAssetLimits, &why);
    if (!text) return Failure(why);
    std::optional<nlohmann::json> parsed = ParseJson(*text, &why);
    if (!parsed) return Failure(file.string() + ": (file): " + why);
    return {std::make_shared<nlohmann::json>(std::move(*parsed)), ""};
}

}  // namespace

namespace DocumentCache {

DocumentLookup Get(const std::filesystem::path& file) {
    FileStamp stamp;
    if (std::optional<std::string> why = StampOf(file, stamp)) return Failure(file.string() + ": can't open the file" + *why);
    const std::string key = KeyOf(file);
    Cache& cache = Shared();
    {
        std::lock_guard<std::mutex> lock(cache.guard);
        if (auto it = cache.entries.find(key); it != cache.entries.end() && it->second.stamp == stamp)
            return {it->second.document, ""};
        ++cache.reads[key];
    }
    // Read without the lock so other worlds go on meanwhile. The stamp was taken before
    // the read: a file that changes under it looks changed next time and is read again.
    DocumentLookup read = ReadDocument(file);
    std::lock_guard<std::mutex> lock(cache.guard);
    if (read.Ok()) cache.entries[key] = {stamp, read.document};
    else cache.entries.erase(key);  // a refused file keeps nothing, so a fixed one is read fresh
    return read;
}

void Invalidate(const std::filesystem::path& file) {
    const std::string key = KeyOf(file);
    Cache& cache = Shared();
    std::lock_guard<std::mutex> lock(cache.guard);
    cache.entries.erase(key);
}

void Clear() {
    Cache& cache = Shared();
    std::lock_guard<std::mutex> lock(cache.guard);
    cache.entries.clear();
}

std::size_t ReadCount(const std::filesystem::path& file) {
    const std::string key = KeyOf(file);
    Cache& cache = Shared();
    std::lock_guard<std::mutex> lock(cache.guard);
    auto it = cache.reads.find(key);
    return it == cache.reads.end() ? 0 : it->second;
}

}  // namespace DocumentCache

}  // namespace engine
