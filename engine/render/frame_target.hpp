// FrameTarget: the frame the renderer draws the world into, at the drawable's
// size, see-through where nothing is drawn, and its way into the window's back
// buffer, laid over the background already there, with the EdgeTreatment:
//   fxaa: an RGBA8 texture and a depth buffer, laid over by one full-screen pass
//         of the FXAA shader;
//   4x:   4x multisampled colour and depth, resolved into the RGBA8 texture,
//         which is laid over as it is;
//   none: the RGBA8 texture and its depth buffer, laid over as they are.
// The interface is drawn into the window afterwards: its glyphs and rounded
// corners are smooth already and would only blur. The texture keeps the world's
// alpha, which the plain window does not have: see-through shots (the icon
// studio's) read it. The buffers are made at the first frame and again when the
// drawable's size changes; a GL that refuses them gets one error line and the
// world drawn straight into the window. Everything here is GLES 3.0 too:
// multisampled renderbuffers, a blit between framebuffers of one size and
// format, a shader in the common GLSL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/color.hpp"
#include "engine/render/edge_treatment.hpp"
#include "engine/render/shader.hpp"

namespace engine {

class FrameTarget {
public:
    // Compiles the pass that lays the frame over the window; null with the reason in `error`.
    // Needs a current GL context, which must still be current when it is destroyed.
    static std::unique_ptr<FrameTarget> Create(EdgeTreatment edges, std::string& error);
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // The treatment of the frames; none once the GL refused the frame's buffers.
    EdgeTreatment Edges() const { return _direct ? EdgeTreatment::None : _edges; }

    // Binds the frame for the world's drawing at this size in pixels (its buffers made for the
    // size first), cleared see-through, its depth cleared; false, binding nothing, when the GL
    // refused the buffers.
    bool BeginWorld(int width, int height);
    // Writes every pixel of the window's back buffer: the drawn frame laid over the background,
    // a gradient from `bottom` at the screen's bottom edge to `top` at its top (premultiplied
    // colours, as the frame's are: what the world covers replaces the background, its soft
    // edges blend with it). Leaves the window's framebuffer bound.
    void EndWorld(Color bottom, Color top);
    // Binds what glReadPixels reads: the window's back buffer, as the player sees it; for a shot
    // with its alpha, the frame's world with the alpha it was drawn with.
    void BindForReading(bool alpha);

private:
    FrameTarget() = default;
    bool Make(int width, int height);
    void Free();

    EdgeTreatment _edges = EdgeTreatment::Fxaa;
    int _width = 0, _height = 0;
    bool _direct = false;  // the buffers were refused: drawing straight into the window
    std::uint32_t _frame = 0, _colour = 0, _depth = 0;                 // the single-sampled frame
    std::uint32_t _samples = 0, _samplesColour = 0, _samplesDepth = 0;  // 4x: the multisampled one
    std::uint32_t _emptyArray = 0;  // the full-screen pass makes its corners from the vertex number
    Shader _pass;
    int _frameAt = -1, _pixelAt = -1, _bottomAt = -1, _topAt = -1;
};

}  // namespace engine
