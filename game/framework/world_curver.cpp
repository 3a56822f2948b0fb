/*
 * Looks up the shader property's id once on enabling, then pushes CurveStrength through it at
 * every update.
 */
#include "game/framework/world_curver.hpp"

#include "engine/render/shader_globals.hpp"

namespace Halvane::Scripts::Helpers {

void WorldCurver::OnEnable() { _curveStrengthId = engine::ShaderGlobals::PropertyToId("_CurveStrength"); }

void WorldCurver::Update() { engine::ShaderGlobals::SetFloat(_curveStrengthId, CurveStrength); }

}  // namespace Halvane::Scripts::Helpers
