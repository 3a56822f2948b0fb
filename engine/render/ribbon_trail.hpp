// RibbonTrail: a flat ribbon drawn through world points that the game hands it
// every frame, newest first (a mover's recent positions: a trail behind it
// on the ground). It is a mesh renderer whose mesh it builds itself, so it is
// drawn, lit and bent with the world's curve like every other mesh.
//
// Scene data:
//   {"type": "RibbonTrail", "width": 0.5, "maxPoints": 48, "widthAtEnd": 0,
//    "normal": [0, 1, 0], "materials": [{"color": "#ffd60acc"}]}
//
// The ribbon is `width` world units across at the newest point and narrows
// evenly, point by point, to `widthAtEnd` of that at the oldest. It lies flat
// facing the world direction `normal` (its front face, the one drawn) and
// turns with the points. Vertex colours fade its alpha from 1 at the newest
// point to 0 at the oldest; that shows when its material is see-through
// (colour alpha below 1), with an opaque material it is one colour.
//
// Points are world space and the mesh follows them whatever the trail object's
// own transform is (built in its local space). Fewer than two points draw
// nothing; only the newest `maxPoints` are kept. Repeated points and a path
// along `normal` give no broken geometry. The mesh is rebuilt in place, and
// only when the points, a field or the object's transform changed: once its
// buffers have grown, that allocates nothing.
#pragma once

#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {

class RibbonTrail : public MeshRenderer {
public:
    float width = 0.4f;                   // world units across at the newest point
    int maxPoints = 64;                   // points kept, newest first; at least 2
    float widthAtEnd = 0.1f;              // the oldest point's width, as a fraction of `width`
    glm::vec3 normal{0.0f, 1.0f, 0.0f};   // the world direction the ribbon faces

    // Hands over this frame's points (world space, newest first); copied, at most maxPoints.
    void SetPoints(std::span<const glm::vec3> points);
    // The points kept from the last SetPoints.
    std::span<const glm::vec3> Points() const { return _points; }

    // The ribbon's mesh (rebuilt first when out of date), or null with fewer than two points.
    const Mesh* RenderMesh() const override;

    template <class B> static void Reflect(B& t) {
        MeshRenderer::Reflect(t);
        t.Field("width", &RibbonTrail::width, [](float v) { return v >= 0.0f ? "" : "must not be below 0"; });
        t.Field("maxPoints", &RibbonTrail::maxPoints, [](int v) { return v >= 2 ? "" : "must be at least 2"; });
        t.Field("widthAtEnd", &RibbonTrail::widthAtEnd,
                [](float v) { return v >= 0.0f ? "" : "must not be below 0"; });
        t.Field("normal", &RibbonTrail::normal,
                [](const glm::vec3& v) { return glm::dot(v, v) > 0.0f ? "" : "needs a direction, not zero"; });
    }

private:
    // What the mesh was last built from, besides the points.
    struct Shape {
        glm::mat4 toWorld{0.0f};
        float width = -1.0f, widthAtEnd = -1.0f;
        glm::vec3 normal{0.0f};
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    void Rebuild(const Shape& shape) const;
    void Reshape(std::size_t count, bool mirrored) const;
    glm::vec3 FirstSide(glm::vec3 up) const;
    bool SideAt(std::size_t i, glm::vec3 up, glm::vec3& side) const;

    std::vector<glm::vec3> _points;
    mutable Mesh _mesh;
    mutable Shape _built;
    mutable bool _pointsChanged = true;
    mutable bool _drawable = false;
    mutable bool _mirrored = false;    // the winding the triangles have now
};

}  // namespace engine
