#include "engine/data/document_cache.hpp"

#include <sys/stat.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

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

bool StampOf(const std::filesystem::path& file, FileStamp& stamp) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    stamp = {status.st_dev, status.st_ino, status.st_size, static_cast<long long>(status.st_mtim.tv_sec),
             status.st_mtim.tv_nsec};
    return true;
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
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failure(file.string() + ": can't open the file");
    std::stringstream text;
    text << in.rdbuf();
    auto document = std::make_shared<nlohmann::json>(nlohmann::json::parse(text.str(), nullptr, false));
    if (!document->is_discarded()) return {std::move(document), ""};
    // Parse again with exceptions for the position of the fault.
    std::string where = "not valid JSON";
    try {
        nlohmann::json again = nlohmann::json::parse(text.str());
        (void)again;
    } catch (const nlohmann::json::parse_error& e) {
        where = "not valid JSON at byte " + std::to_string(e.byte);
    }
    return Failure(file.string() + ": (file): " + where);
}

}  // namespace

namespace DocumentCache {

DocumentLookup Get(const std::filesystem::path& file) {
    FileStamp stamp;
    if (!StampOf(file, stamp)) return Failure(file.string() + ": can't open the file");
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
