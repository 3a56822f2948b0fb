// Sound: one sound effect or music clip together with the number of its
// copies now counted as playing. A Sound is shared by reference
// (std::shared_ptr<Sound>): everyone who plays the same record shares its
// count, which is how the sound manager limits the copies of one sound across
// all its callers. Scene files write a Sound as {"Clip": "Coin"}, the clip
// named as in the clip library, or as the clip name alone ("Coin"); null
// leaves the field without a sound.
#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/data/component_registry.hpp"

class Sound {
public:
    engine::AudioClipPtr Clip;             // the sound to play
    std::int32_t SimultaneousPlayCount = 0;  // copies of this sound now counted as playing

    Sound() = default;
    explicit Sound(engine::AudioClipPtr clip) : Clip(std::move(clip)) {}

    template <class B> static void Reflect(B& t) {
        t.Field("Clip", &Sound::Clip);
        t.Field("SimultaneousPlayCount", &Sound::SimultaneousPlayCount);
    }
};

using SoundPtr = std::shared_ptr<Sound>;

namespace engine {

// A Sound field reads a new record from its object form or a clip name, or none from null.
template <> struct FieldCodec<::SoundPtr> {
    static constexpr bool kHasRefs = false;
    static bool Read(SoundPtr& out, const nlohmann::json& value, ReadContext& context) {
        if (IsNull(value)) {
            out.reset();
            return true;
        }
        auto sound = std::make_shared<Sound>();
        const bool read = IsText(value) ? FieldCodec<AudioClipPtr>::Read(sound->Clip, value, context)
                                        : ReadRecord(RecordOf<Sound>(), sound.get(), value, context);
        if (!read) return false;
        out = std::move(sound);
        return true;
    }
};

}  // namespace engine
