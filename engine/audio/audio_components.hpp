// Registers the audio component types so scene files can name them.
#pragma once

namespace engine {
// Registers AudioSource ("AudioSource") with its fields and operations; calling it again is harmless.
void RegisterAudioComponents();
}  // namespace engine
