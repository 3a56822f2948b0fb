/*
 * Opens SDL2_mixer at run time and fills a table of function pointers from it. The first Load does
 * all the work and its outcome stands for the whole run: later calls get the same table, or null
 * with the same reason.
 */
#include "engine/audio/mixer_library.hpp"

#include <dlfcn.h>

namespace engine {

namespace {

// F is deduced from the table member, so the looked-up address is cast to the type SDL2_mixer's
// header declares.
template <class F> bool Resolve(void* handle, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    return function != nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string& error) {
    static MixerLibrary library;
    static std::string failure;
    // A static initialiser runs once even when threads race to it, and a failed load is not tried
    // again.
    static const bool loaded = [] {
        void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            failure = why ? why : "SDL2_mixer cannot be loaded";
            return false;
        }
        MixerLibrary& m = library;
        // The && chain stops at the first missing name, leaving later pointers null; such a partly
        // filled table is never returned.
        const bool all = Resolve(handle, "Mix_OpenAudioDevice", m.Mix_OpenAudioDevice) &&
                         Resolve(handle, "Mix_CloseAudio", m.Mix_CloseAudio) &&
                         Resolve(handle, "Mix_AllocateChannels", m.Mix_AllocateChannels) &&
                         Resolve(handle, "Mix_QuickLoad_RAW", m.Mix_QuickLoad_RAW) &&
                         Resolve(handle, "Mix_FreeChunk", m.Mix_FreeChunk) &&
                         Resolve(handle, "Mix_PlayChannelTimed", m.Mix_PlayChannelTimed) &&
                         Resolve(handle, "Mix_HaltChannel", m.Mix_HaltChannel) &&
                         Resolve(handle, "Mix_Volume", m.Mix_Volume) &&
                         Resolve(handle, "Mix_Pause", m.Mix_Pause) &&
                         Resolve(handle, "Mix_Resume", m.Mix_Resume) &&
                         Resolve(handle, "Mix_Playing", m.Mix_Playing);
        if (!all) failure = "SDL2_mixer lacks a function the game uses";
        return all;
    }();
    if (!loaded) error = failure;
    return loaded ? &library : nullptr;
}

}  // namespace engine
