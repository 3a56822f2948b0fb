// The player's key/value store: integers, floats and texts kept in prefs.json in
// the data folder. Each key holds one type; reading it as another type gives the
// default. Changes stay in memory until Save() (the app saves on pause and quit).
//
// File shape: {"ints":{"Level":3},"floats":{"Volume":0.5},"strings":{"Name":"Ada"}}.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
public:
    // A store bound to prefs.json in folder; call Load() to read it.
    explicit Preferences(std::filesystem::path folder);

    // The store of the data folder, loaded on first use; it follows DataFolder::Path()
    // when the override changes (reloading from the new folder).
    static Preferences& Shared();

    int GetInt(std::string_view key, int default_value = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float default_value = 0.0f) const;
    // Infinities and NaN cannot be saved as JSON, so they are refused with a warning.
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view default_value = "") const;
    void SetString(std::string_view key, std::string_view value);

    // True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes prefs.json crash-safely; on failure logs one error line, keeps the old
    // file and returns false. While a SaveHold is open it only notes that the file is due
    // (and returns true); the hold's end writes it, with the values as they are then.
    bool Save() const;

    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    // Replaces the values with the file's. A missing file gives an empty store. A damaged
    // file is moved aside to prefs.json.bad (earlier damaged copies moving on to
    // prefs.json.bad.1, .2, ...), one warning is logged and the store starts
    // empty; returns false then (and when the file cannot be read).
    bool Load();
    // Replaces the values with those of a prefs.json text, read as Load() reads the file,
    // without touching the disk. A damaged text leaves the store as it was and gives what is
    // wrong with it (e.g. "unknown section \"colours\""); nothing when it was read.
    std::optional<std::string> LoadText(std::string_view text);

    const std::filesystem::path& Folder() const { return _folder; }
    std::filesystem::path FilePath() const { return _folder / "prefs.json"; }

private:
    using Value = std::variant<int, float, std::string>;
    template <class T> const T* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);

    bool Write() const;

    std::filesystem::path _folder;
    std::map<std::string, Value, std::less<>> _values;
    mutable bool _saveDue = false;
};

}  // namespace engine
