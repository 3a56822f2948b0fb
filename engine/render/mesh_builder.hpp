// Mesh builders: the shapes our models are made of, and Append to put parts
// together (scissors from blades and ring handles, bobbins from discs and a
// core). Y is up, coordinates are left-handed (+z forward, +x right), sizes are
// in world units, and every shape is centred on the origin unless said
// otherwise. Front faces wind clockwise and face outward (see mesh.hpp); normals
// are unit length and smooth on curved surfaces, flat on caps and box faces.
//
// Curved shapes are wrapped in uv: u runs once around (0 at the seam, 1 back at
// it, increasing left to right as seen from outside), v runs from 0 at the
// bottom (or start) to 1 at the top (or end). Seam vertices are doubled so the
// texture does not smear across it. Counts below their minimum are raised to it,
// counts above kMostSegments lowered to it, and negative sizes are taken as
// positive, each with a warning.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/mesh.hpp"

namespace engine {

// The most segments a shape takes in any one direction, and the most vertices a mesh
// described in a file may have: far past what a phone draws well, and far short of
// running out of memory over a slip of a finger in a file.
constexpr int kMostSegments = 1024;
constexpr std::int64_t kMostMeshVertices = 1 << 18;  // 262144

// A box of the given full size along x, y and z; 24 vertices, flat faces, each face's uv 0..1.
Mesh MakeBox(glm::vec3 size);

// A sphere; segments around the Y axis (at least 3), rings from the bottom pole
// to the top pole (at least 2). The poles are single points in space with one
// vertex per segment for the uv.
Mesh MakeSphere(float radius, int segments = 24, int rings = 16);

// A cylinder along Y, from -height/2 to +height/2; segments around (at least 3).
// Capped ends are flat discs with their own vertices (planar uv); uncapped it is
// an open pipe whose inside is not drawn.
Mesh MakeCylinder(float radius, float height, int segments = 24, bool capped = true);

// A capsule along Y: height is the full height including both round caps (a
// height below 2 * radius gives a sphere); segments around (at least 3), and a
// quarter as many rings on each cap, so the quads come out square. v is the
// height fraction, 0 at the bottom.
Mesh MakeCapsule(float radius, float height, int segments = 24);

// A ring lying in the XZ plane around the Y axis; majorRadius from the axis to
// the middle of the tube, minorRadius of the tube; majorSegments around the
// axis and minorSegments around the tube (each at least 3). v goes round the
// tube starting and ending on the inner edge.
Mesh MakeTorus(float majorRadius, float minorRadius, int majorSegments = 32, int minorSegments = 16);

// A flat rectangle in the XY plane of the given full width (x) and height (y),
// facing -z, toward a camera looking down +z; uv (0, 0) at the bottom left and
// (1, 1) at the top right as that camera sees it.
Mesh MakeQuad(glm::vec2 size);

// A rope tube along +Z from z = 0 to z = length, with radialSegments around
// (at least 3) and lengthSegments along (at least 1) so a deformer can bend it
// smoothly. Vertices come in rings: ring j (0..lengthSegments) holds
// radialSegments + 1 vertices at z = length * j / lengthSegments, the first at
// angle 0 (+x), with uv = (fraction around, j / lengthSegments). Every vertex's
// uv.y is its z / length, so a bend along the rope can be applied per vertex.
// Caps, when asked for, are flat discs after the rings, with uv.y 0 (start) and
// 1 (end).
//
// With strands above 0 the tube is laid of that many strands twisted round each
// other: the surface sinks into a groove between strands (radius down to
// 1 - kStrandGroove of itself) and the strands make `twists` whole turns round
// the axis along the length (right-handed for a positive count), their crests at
// the full radius; the normals follow the grooves. strands 0 is a smooth tube.
// Strands above radialSegments / 2 cannot be drawn and are lowered to it with a warning.
constexpr float kStrandGroove = 0.22f;
Mesh MakeTube(float radius, float length, int radialSegments = 8, int lengthSegments = 64, bool capped = true,
              int strands = 0, float twists = 0.0f);

// A scissor blade along +Z from z = 0 (the pivot end) to z = length. Its cutting
// edge runs straight along x = +width / 2; its back (the spine) curves in toward
// the edge so the blade narrows to a fifth of its width at the tip, and it thins
// to 0.4 of its thickness there. The cross-section is flat on top (y =
// +thickness / 2, the face that slides on the other blade) and bevelled below:
// the underside runs flat from the spine for 0.55 of the width, then slants up to
// the edge, which is as thin as a line. Faces are flat (their own vertices);
// lengthSegments (at least 1) rows along the length; both ends capped.
Mesh MakeBlade(float length, float width, float thickness, int lengthSegments = 8);

// A spool standing on Y: a core of coreRadius between two flanges of the full
// radius, each flangeThickness thick, from -height/2 to +height/2; segments
// around (at least 3). Flat faces are hard: the flanges' tops and undersides and
// the end caps have their own vertices. A coreRadius over radius, or flanges
// thicker than half the height, are lowered to fit with a warning.
Mesh MakeSpool(float radius, float height, float coreRadius, float flangeThickness, int segments = 24);

// A coil spring along +X from x = 0 to x = length: a wire of wireRadius wound
// `turns` times (at least 1) at coilRadius from the axis, wireSegments round the
// wire (at least 3) and segmentsPerTurn along each turn (at least 3), its ends
// capped. Squeezed along x (a spring pressed), it shortens as a spring would.
Mesh MakeCoil(float coilRadius, float wireRadius, float length, int turns = 6, int segmentsPerTurn = 12,
              int wireSegments = 6);

// Adds a copy of part to into, moved by transform: positions as points,
// normals by the inverse transpose (renormalised), and the winding reversed when
// the transform mirrors, so front faces stay outward. The result has every
// channel either mesh had: missing normals are recalculated, missing uvs are
// zero, missing colours white. Bounds are refitted and the version bumped.
void Append(Mesh& into, const Mesh& part, const glm::mat4& transform = glm::mat4(1.0f));

}  // namespace engine
