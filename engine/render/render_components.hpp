// Registers the render components (cameras, mesh filters and renderers, the
// curve deformer, particle effects, the animator) and their enums under their
// class names, so scene files can name them.
#pragma once

namespace engine {
void RegisterRenderComponents();
}
