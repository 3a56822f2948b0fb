#include "engine/platform/preferences.hpp"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/json_text.hpp"
#include "engine/platform/save_hold.hpp"

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";
// Far more than the game's settings take; a larger file is not a preferences file.
constexpr std::size_t kMaxFileBytes = 4 * kMebibyte;

// The parser stores non-negative whole numbers as unsigned, so those are compared first, before a
// huge one could wrap in the signed read. 3000000000 is refused as too large, and 3.0 because it
// is a floating-point value.
bool FitsInt(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    auto v = value.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

bool FitsFloat(const Json& value) {
    // A hand-edited whole number in the floats section is still a float.
    if (!value.is_number()) return false;
    double v = value.get<double>();
    // 1e39 is finite as a double but beyond the largest float, about 3.4e38, so it is refused
    // before the narrowing cast.
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

}  // namespace

Preferences::Preferences(std::filesystem::path folder) : _folder(std::move(folder)) {}

Preferences& Preferences::Shared() {
    static std::unique_ptr<Preferences> shared;
    std::filesystem::path folder = DataFolder::Path();
    if (!shared || shared->Folder() != folder) {
        // This destroys the previous store along with its unsaved changes, so a reference from
        // Shared must not be kept across a change of folder.
        shared = std::make_unique<Preferences>(folder);
        shared->Load();
    }
    return *shared;
}

template <class T> const T* Preferences::Find(std::string_view key) const {
    auto it = _values.find(key);
    // get_if gives null when the key holds another type, which is how a getter comes to return its
    // default.
    return it == _values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Preferences::Set(std::string_view key, Value value) {
    auto it = _values.find(key);
    // The map's std::less<> lets find take the string_view directly; a std::string is built only
    // for a new key. An existing key takes on the new value's type, so it never holds two.
    if (it == _values.end()) _values.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}

int Preferences::GetInt(std::string_view key, int default_value) const {
    const int* value = Find<int>(key);
    return value ? *value : default_value;
}

void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }

float Preferences::GetFloat(std::string_view key, float default_value) const {
    const float* value = Find<float>(key);
    return value ? *value : default_value;
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Preferences: refused a non-finite float for \"" + std::string(key) + "\"");
        return;
    }
    Set(key, value);
}

std::string Preferences::GetString(std::string_view key, std::string_view default_value) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(default_value);
}

void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Preferences::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void Preferences::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

void Preferences::DeleteAll() { _values.clear(); }

bool Preferences::Save() const {
    if (!SaveHold::Holding()) return Write();
    // Held: the shared store of this folder writes its values as they are when the hold
    // ends (a store that goes first writes them as it goes).
    _saveDue = true;
    SaveHold::WriteOrHold(FilePath().string(), [folder = _folder] {
        const Preferences& shared = Shared();
        if (shared.Folder() == folder && shared._saveDue) shared.Write();
    });
    return true;
}

Preferences::~Preferences() {
    if (_saveDue) Write();
}

bool Preferences::Write() const {
    _saveDue = false;
    Json ints = Json::object(), floats = Json::object(), strings = Json::object();
    for (const auto& [key, value] : _values) {
        if (const int* i = std::get_if<int>(&value)) ints[key] = *i;
        else if (const float* f = std::get_if<float>(&value)) floats[key] = static_cast<double>(*f);
        else strings[key] = std::get<std::string>(value);
    }
    Json file = {{kInts, ints}, {kFloats, floats}, {kStrings, strings}};
    // Texts that are not valid UTF-8 are saved with replacement characters rather than
    // failing the whole save.
    std::string text = file.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    WriteResult result = WriteFileAtomic(FilePath(), text);
    if (!result) Log::Error("Could not save preferences: " + result.error);
    return result.ok;
}

namespace {

// Reads the file's values into values; returns what is wrong with it, or nothing.
template <class Values> std::optional<std::string> ParseInto(std::string_view text, Values& values) {
    std::string fault;
    std::optional<Json> parsed = ParseJson(text, &fault);
    if (!parsed) return fault;
    const Json& file = *parsed;
    if (!file.is_object()) return "not a JSON object";
    for (const auto& [section, entries] : file.items()) {
        if (section != kInts && section != kFloats && section != kStrings)
            return "unknown section \"" + section + "\"";
        if (!entries.is_object()) return "section \"" + section + "\" is not an object";
        for (const auto& [key, value] : entries.items()) {
            if (values.find(key) != values.end()) return "\"" + key + "\" appears in more than one section";
            if (section == kInts) {
                if (!FitsInt(value)) return "\"" + key + "\" in \"ints\" is not an integer";
                values.emplace(key, value.template get<int>());
            } else if (section == kFloats) {
                if (!FitsFloat(value)) return "\"" + key + "\" in \"floats\" is not a float";
                values.emplace(key, static_cast<float>(value.template get<double>()));
            } else {
                if (!value.is_string()) return "\"" + key + "\" in \"strings\" is not a text";
                values.emplace(key, value.template get<std::string>());
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Preferences::LoadText(std::string_view text) {
    decltype(_values) loaded;
    std::optional<std::string> damage = ParseInto(text, loaded);
    if (!damage) _values = std::move(loaded);
    else damage = EscapeControlCharacters(*damage);  // a key may hold a line break
    return damage;
}

bool Preferences::Load() {
    _values.clear();
    std::filesystem::path path = FilePath();
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
        return true;  // first run: nothing saved yet

    std::string error;
    std::optional<std::string> text = ReadFileText(path, DataFileLimits(kMaxFileBytes), &error);
    std::optional<std::string> damage;
    if (!text) {
        // What is not a settings file at all (a link, a FIFO, something huge) goes aside like
        // a damaged one, so the next save has the place; a file that cannot be read just now
        // stays where it is.
        const std::filesystem::file_type type = std::filesystem::symlink_status(path, ec).type();
        const bool tooLarge = type == std::filesystem::file_type::regular &&
                              std::filesystem::file_size(path, ec) > kMaxFileBytes && !ec;
        if (type == std::filesystem::file_type::regular && !tooLarge) {
            Log::Warning("Preferences: " + error + "; starting empty");
            return false;
        }
        const std::string said = "cannot read " + path.string() + ": ";
        damage = error.rfind(said, 0) == 0 ? error.substr(said.size()) : error;
    } else {
        damage = LoadText(*text);
        if (!damage) return true;
    }

    // Keep the damaged file for a look later, out of the way of the next save.
    const AsideResult aside = MoveAside(path, ".bad");
    std::string outcome = aside.ok ? "moved it aside to " + aside.kept.string()
                                   : "could not move it aside to " + aside.kept.string() + " (" + aside.error + ")";
    if (!aside.dropped.empty()) outcome += ", dropped the oldest damaged copy " + aside.dropped.string();
    Log::Warning("Preferences file " + path.string() + " is damaged (" + *damage + "); " + outcome +
                 ", starting empty");
    return false;
}

}  // namespace engine
