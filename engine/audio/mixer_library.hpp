// MixerLibrary: SDL2_mixer, loaded when the game first opens a sound device.
// A run without one (headless, the tools, a server) never loads the library
// and the many decoders it brings along, which took a fifth of a headless
// start. The functions are SDL2_mixer's own, under the same names.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
    decltype(&::Mix_OpenAudioDevice) Mix_OpenAudioDevice = nullptr;
    decltype(&::Mix_CloseAudio) Mix_CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) Mix_AllocateChannels = nullptr;
    decltype(&::Mix_QuickLoad_RAW) Mix_QuickLoad_RAW = nullptr;
    decltype(&::Mix_FreeChunk) Mix_FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) Mix_PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) Mix_HaltChannel = nullptr;
    decltype(&::Mix_Volume) Mix_Volume = nullptr;
    decltype(&::Mix_Pause) Mix_Pause = nullptr;
    decltype(&::Mix_Resume) Mix_Resume = nullptr;
    decltype(&::Mix_Playing) Mix_Playing = nullptr;

    // The library, loaded on the first call and kept for the rest of the run; null,
    // with the reason in error, when it cannot be loaded.
    static const MixerLibrary* Load(std::string& error);
};

}  // namespace engine
