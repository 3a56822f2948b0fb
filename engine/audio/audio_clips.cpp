/*
 * Holds one process-wide table of named clips with an optional maker behind it, and turns clip
 * names in JSON into shared clips. Read resolves its text through Find, which tries the table
 * first and the maker second.
 */
#include "engine/audio/audio_clips.hpp"

#include <map>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

struct Library {
    // The transparent std::less<> lets Find look up a string_view without building a std::string.
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    AudioClipMaker maker;
};

Library& Shared() {
    // Built on the first call, so code running during static initialisation can already register
    // clips.
    static Library library;
    return library;
}

}  // namespace

namespace AudioClips {

void Register(std::string name, AudioClipPtr clip) {
    Library& library = Shared();
    if (!clip) {
        if (auto it = library.clips.find(name); it != library.clips.end()) library.clips.erase(it);
        return;
    }
    library.clips[std::move(name)] = std::move(clip);
}

AudioClipPtr Find(std::string_view name) {
    Library& library = Shared();
    if (auto it = library.clips.find(name); it != library.clips.end()) return it->second;
    if (!library.maker) return nullptr;
    // Synthesising a sound takes a moment, so each name is made once and kept.
    AudioClipPtr made = library.maker(name);
    // A null result is not stored, so an unknown name asks the maker again next time.
    if (made) library.clips.emplace(std::string(name), made);
    return made;
}

void SetMaker(AudioClipMaker maker) { Shared().maker = std::move(maker); }

void Clear() {
    Shared().clips.clear();
    Shared().maker = nullptr;
}

}  // namespace AudioClips

bool FieldCodec<AudioClipPtr>::Read(AudioClipPtr& out, const nlohmann::json& value, ReadContext& context) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    if (!value.is_string())
        return context.Fail("expected an audio clip name, found " + std::string(JsonTypeName(value))), false;
    const std::string name = value.get<std::string>();
    AudioClipPtr clip = AudioClips::Find(name);
    // On failure out keeps its earlier clip; only null or a resolved name changes it.
    if (!clip) return context.Fail("unknown audio clip \"" + name + "\""), false;
    out = std::move(clip);
    return true;
}

}  // namespace engine
