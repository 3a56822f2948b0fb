// AudioClips: the clip library scene files name their sounds from. The game
// registers its synthesised clips by name at start-up (or hands over a maker
// that synthesises a name the first time it is asked for), and an audio clip
// field in a scene file is the clip's name as text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_clip.hpp"
#include "engine/data/field_codec.hpp"

namespace engine {

// Makes the clip for a name the library does not hold yet; nullptr when it knows no such sound.
using AudioClipMaker = std::function<AudioClipPtr(std::string_view name)>;

namespace AudioClips {

// Stores clip under name, replacing an earlier clip of that name (a null clip removes the name).
void Register(std::string name, AudioClipPtr clip);
// The clip stored under name; otherwise the maker's clip for it (kept for next time); otherwise nullptr.
AudioClipPtr Find(std::string_view name);
// The fallback asked for names that were never registered (an empty function turns it off).
void SetMaker(AudioClipMaker maker);
// Forgets every clip and the maker (tests start from an empty library).
void Clear();

}  // namespace AudioClips

// An audio clip field reads a clip name ("Coin") from the library, or null for no clip.
template <> struct FieldCodec<AudioClipPtr> {
    static constexpr bool kHasRefs = false;
    static bool Read(AudioClipPtr& out, const nlohmann::json& value, ReadContext& context);
};

}  // namespace engine
