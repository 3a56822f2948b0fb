// EdgeTreatment: how the renderer keeps the edges of the ropes, scissors and
// bobbins smooth, chosen once the GL context says what draws. The window is
// opened plain (one sample a pixel, no alpha, no depth) and the renderer draws
// into a frame of its own, which it then puts into the window:
//   - "4x" on a graphics card: the frame is 4x multisampled and resolved;
//   - "fxaa" on a software renderer (Mesa's llvmpipe and softpipe, SwiftShader,
//     Windows' WARP): a single-sampled frame and one full-screen pass that blends
//     across the edges it finds (fast approximate antialiasing). Multisampling
//     there costs four times the pixels' memory and shading, and more than the
//     whole first frame otherwise takes;
//   - "none": the frame as drawn, for comparison pictures.
// BOBBIN_EDGES=none|fxaa|4x in the environment asks for one.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class EdgeTreatment { None, Fxaa, Msaa4 };

// Whether the GL_RENDERER string names a renderer that draws on the processor.
bool IsSoftwareRenderer(std::string_view glRenderer);

// The treatment for a GL: the one asked for (BOBBIN_EDGES; empty for none asked), else
// fxaa on a software renderer and 4x elsewhere; fxaa too where 4 samples are not to be had
// (`maxSamples`, GL_MAX_SAMPLES). An asked-for 4x the GL cannot give is fxaa as well.
EdgeTreatment ChooseEdgeTreatment(std::string_view glRenderer, int maxSamples, std::optional<EdgeTreatment> asked);

// "none", "fxaa", "4x"; and back (nothing for any other text).
std::string_view EdgeTreatmentName(EdgeTreatment edges);
std::optional<EdgeTreatment> ParseEdgeTreatment(std::string_view name);

}  // namespace engine
