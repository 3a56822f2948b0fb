// Built-in meshes: the procedural shapes a scene file can name in a
// MeshFilter's `mesh` field. A bare name takes the defaults, an object sets
// any of the shape's parameters (sizes in world units):
//
//   "mesh": "Box"
//   "mesh": {"shape": "Tube", "radius": 0.06, "length": 4, "lengthSegments": 96}
//
//   shape      parameters (defaults)
//   Box        size [1, 1, 1]
//   Sphere     radius 0.5, segments 24, rings 16
//   Cylinder   radius 0.5, height 2, segments 24, capped true
//   Capsule    radius 0.5, height 2, segments 24
//   Torus      majorRadius 0.5, minorRadius 0.15, majorSegments 32, minorSegments 16
//   Tube       radius 0.05, length 1, radialSegments 8, lengthSegments 64, capped true,
//              strands 0, twists 0 (runs along +z from 0 to length; a rope laid of
//              strands twisted `twists` turns along it; see MakeTube)
//   Blade      length 1, width 0.15, thickness 0.04, lengthSegments 8 (a scissor blade
//              along +z from 0 to length, its edge at +x; see MakeBlade)
//   Spool      radius 0.5, height 1, coreRadius 0.3, flangeThickness 0.1, segments 24
//   Coil       coilRadius 0.2, wireRadius 0.03, length 1, turns 6, segmentsPerTurn 12,
//              wireSegments 6 (a spring along +x from 0 to length)
//   Quad       size [1, 1]
//   Compound   parts: a list of the shapes above, each with its own parameters and
//              "position", "rotation" (Euler degrees), "scale" and "color" ("#rrggbb",
//              kept as vertex colours), joined into one mesh (a hat of a crown and a
//              brim; at most 64 parts)
//
// Equal descriptions give the same shared mesh while anything still holds it,
// so a level of forty ropes keeps one tube; treat shared meshes as read-only.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/mesh.hpp"

namespace engine::BuiltinMeshes {

// The mesh a description names, or null with `error` (when not null) saying what is wrong.
std::shared_ptr<Mesh> Get(const nlohmann::json& description, std::string* error = nullptr);

}  // namespace engine::BuiltinMeshes
