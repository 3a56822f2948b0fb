// CurveDeformer: bends a mesh sideways by an authored curve, the way a rope
// half springs open when it is cut or wobbles when the wrong scissor hits it.
//
// Every vertex moves by factor * curve(t) world units along `direction`, where
// t is the vertex's position along `axis` scaled to 0..1 over the mesh's
// extent on that axis (0 at the lowest vertex, 1 at the highest). The rope
// tube runs along +z from 0 to its length, so there t is the vertex's uv.y.
// `axis` and `direction` are in the mesh's own model space and are used at unit
// length; a zero direction displaces nothing. The factor is signed: -0.8 bends
// the other way from +0.8, and 0 leaves the mesh exactly as it was. Normals
// are turned with the surface so the lighting follows the bend.
//
// Without an authored curve the shape is that of a rod held at its start:
// curve(t) = t * t, flat at t = 0 and 1 at t = 1.
//
// Game code tweens the factor with SetFactor; a SkinnedMeshRenderer on the
// same object (or naming this deformer) draws the bent copy.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/render/curve_codec.hpp"
#include "engine/render/mesh.hpp"
#include "engine/tween/curve.hpp"

namespace engine {

class CurveDeformer : public Component {
public:
    CurveDeformer();

    // Displacement in world units at curve value 1; signed.
    float Factor() const { return factor; }
    void SetFactor(float value);
    // The authored curve over t in 0..1 (no keys: the default shape).
    const Curve& GetCurve() const { return curve; }
    void SetCurve(Curve shape);
    // The curve's value at t (0..1), the default shape when no curve is authored.
    float Shape(float t) const;
    // The default shape, t * t.
    static const Curve& DefaultCurve();
    // The axis the mesh runs along, model space (default +z).
    glm::vec3 Axis() const { return axis; }
    void SetAxis(glm::vec3 value);
    // The way vertices move for a positive factor, model space (default +x).
    glm::vec3 Direction() const { return direction; }
    void SetDirection(glm::vec3 value);

    // Changes whenever the deformation this deformer makes may have changed.
    std::uint64_t Version() const { return _version; }

    // Writes `in` bent by this deformer into `out` (which may be `in` itself):
    // same topology, uvs and colours; positions, normals and bounds bent.
    void Deform(const Mesh& in, Mesh& out) const;

    template <class B> static void Reflect(B& t) {
        t.Field("factor", &CurveDeformer::factor);
        t.Field("curve", &CurveDeformer::curve);
        t.Field("axis", &CurveDeformer::axis);
        t.Field("direction", &CurveDeformer::direction);
    }

private:
    void Touch();

    float factor = 0.0f;
    Curve curve;
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
    // Scene loading writes the fields directly; they are read before any draw,
    // so the version only has to change through the setters.
    std::uint64_t _version = 0;
};

}  // namespace engine
