#include "engine/render/frame_target.hpp"

#include <cstdio>
#include <string>

#include "engine/render/gl_api.hpp"

#include "engine/core/log.hpp"

namespace engine {

namespace {

// One triangle over the whole screen, its corners (-1, -1), (3, -1) and (-1, 3) made from
// the vertex's number, so the pass needs no vertex buffer.
constexpr const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) * 4), float((gl_VertexID & 2) * 2));
    vUv = corner * 0.5;
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";

// The frame laid over the background, a gradient from the bottom of the screen to its top
// (premultiplied colours, as the frame's are), as it was drawn.
constexpr const char* kPlainFragment = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uFrame;
uniform vec4 uBottom;
uniform vec4 uTop;
layout(location = 0) out vec4 outColor;
void main() {
    vec4 world = texelFetch(uFrame, ivec2(gl_FragCoord.xy), 0);
    outColor = world + (1.0 - world.a) * mix(uBottom, uTop, vUv.y);
}
)";

// The same with fast approximate antialiasing. The frame holds premultiplied colours over
// see-through black, so the edges it finds are the world's against the background too.
// The four diagonal neighbours tell how much the brightness changes around a pixel and which
// way an edge runs (across it the change is greatest); the pixel then takes the mean of the
// frame along the edge, a sixth and a half of the step either side, the linear filter
// blending neighbouring pixels. Where the wider mean reaches past the neighbourhood's range
// of brightness (a thin line, the end of an edge) the nearer one is kept; where the
// brightness hardly changes (the board's grain) the pixel stays as drawn. A software GL runs
// every line of it for every pixel, branches or not: the neighbours are fetched whole
// (texelFetch) and the blends at the one level there is (textureLod), its cheapest reads.
constexpr const char* kFxaaFragment = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uFrame;
uniform vec2 uPixel;
uniform vec4 uBottom;
uniform vec4 uTop;
layout(location = 0) out vec4 outColor;
float Luma(vec4 c) { return dot(c.rgb, vec3(0.299, 0.587, 0.114)); }
vec4 At(ivec2 p) { return texelFetch(uFrame, clamp(p, ivec2(0), textureSize(uFrame, 0) - 1), 0); }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 centre = texelFetch(uFrame, p, 0);
    float m = Luma(centre);
    float nw = Luma(At(p + ivec2(-1, 1)));
    float ne = Luma(At(p + ivec2(1, 1)));
    float sw = Luma(At(p + ivec2(-1, -1)));
    float se = Luma(At(p + ivec2(1, -1)));
    float darkest = min(m, min(min(nw, ne), min(sw, se)));
    float brightest = max(m, max(max(nw, ne), max(sw, se)));
    vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float damp = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + damp), -8.0, 8.0) * uPixel;
    vec4 near = 0.5 * (textureLod(uFrame, vUv - along / 6.0, 0.0) + textureLod(uFrame, vUv + along / 6.0, 0.0));
    vec4 wide = 0.5 * near + 0.25 * (textureLod(uFrame, vUv - along * 0.5, 0.0) + textureLod(uFrame, vUv + along * 0.5, 0.0));
    float wideLuma = Luma(wide);
    vec4 smoothed = (wideLuma < darkest || wideLuma > brightest) ? near : wide;
    vec4 world = brightest - darkest < max(1.0 / 24.0, brightest / 8.0) ? centre : smoothed;
    outColor = world + (1.0 - world.a) * mix(uBottom, uTop, vUv.y);
}
)";

std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

}  // namespace

std::unique_ptr<FrameTarget> FrameTarget::Create(EdgeTreatment edges, std::string& error) {
    std::unique_ptr<FrameTarget> target(new FrameTarget());
    target->_edges = edges;
    const char* fragment = edges == EdgeTreatment::Fxaa ? kFxaaFragment : kPlainFragment;
    if (!target->_pass.Build("frame", kFullScreenVertex, fragment, error)) return nullptr;
    target->_frameAt = target->_pass.Uniform("uFrame");
    target->_pixelAt = target->_pass.Uniform("uPixel");
    target->_bottomAt = target->_pass.Uniform("uBottom");
    target->_topAt = target->_pass.Uniform("uTop");
    glGenVertexArrays(1, &target->_emptyArray);
    return target;
}

FrameTarget::~FrameTarget() {
    Free();
    if (_emptyArray) glDeleteVertexArrays(1, &_emptyArray);
}

void FrameTarget::Free() {
    const GLuint framebuffers[] = {_frame, _samples};
    const GLuint renderbuffers[] = {_depth, _samplesColour, _samplesDepth};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    if (_colour) glDeleteTextures(1, &_colour);
    _frame = _colour = _depth = _samples = _samplesColour = _samplesDepth = 0;
}

namespace {

GLuint Renderbuffer(int samples, GLenum format, int width, int height) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return buffer;
}

}  // namespace

bool FrameTarget::Make(int width, int height) {
    Free();
    const bool multisampled = _edges == EdgeTreatment::Msaa4;
    glGenTextures(1, &_colour);
    glBindTexture(GL_TEXTURE_2D, _colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &_frame);
    glBindFramebuffer(GL_FRAMEBUFFER, _frame);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colour, 0);
    // Drawn into directly unless multisampled; a resolve target needs no depth.
    if (!multisampled) {
        _depth = Renderbuffer(1, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE && multisampled) {
        _samplesColour = Renderbuffer(4, GL_RGBA8, width, height);
        _samplesDepth = Renderbuffer(4, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &_samples);
        glBindFramebuffer(GL_FRAMEBUFFER, _samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _samplesColour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _samplesDepth);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error("The frame's buffers can't be made at " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels (GL framebuffer status " + Hex(status) + "): the world is drawn straight into the window, " +
               "its edges as they come");
    Free();
    return false;
}

bool FrameTarget::BeginWorld(int width, int height) {
    if (!_direct && (width != _width || height != _height)) {
        _width = width;
        _height = height;
        _direct = !Make(width, height);
    }
    if (_direct) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, _samples ? _samples : _frame);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void FrameTarget::EndWorld(Color bottom, Color top) {
    glDisable(GL_SCISSOR_TEST);  // it would clip the resolve too
    if (_samples) {
        // The resolve: each pixel the mean of its samples.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _samples);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _frame);
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);  // every pixel of the window is written: its background is in the pass
    _pass.Use();
    glUniform1i(_frameAt, 0);
    glUniform2f(_pixelAt, 1.0f / static_cast<float>(_width), 1.0f / static_cast<float>(_height));
    glUniform4f(_bottomAt, bottom.r, bottom.g, bottom.b, bottom.a);
    glUniform4f(_topAt, top.r, top.g, top.b, top.a);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _colour);
    glBindVertexArray(_emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void FrameTarget::BindForReading(bool alpha) {
    const bool frame = alpha && !_direct;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame ? _frame : 0);
    glReadBuffer(frame ? GL_COLOR_ATTACHMENT0 : GL_BACK);
}

}  // namespace engine
