/*
 * Fills the two process-wide registries in one call: first the enums, each with a table from value
 * name to number, then the component classes, each tied to a string name. A new render component
 * or enum needs its own line here to be registered along with the rest.
 */
#include "engine/render/render_components.hpp"

#include "engine/data/component_registry.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/contact_shadow.hpp"
#include "engine/render/curve_deformer.hpp"
#include "engine/render/color_flash.hpp"
#include "engine/render/horizontal_camera.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/ribbon_trail.hpp"
#include "engine/render/screenshot_capture.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"

namespace engine {

void RegisterRenderComponents() {
    EnumRegistry& enums = EnumRegistry::Shared();
    // These numbers are written by hand and must equal the enumerators' declared values:
    // ParticleShape::Cone is 1, so "Cone" maps to 1.
    enums.Register<ParticleShape>("ParticleShape", {{"Sphere", 0}, {"Cone", 1}});
    enums.Register<AnimatorParameterType>("AnimatorParameterType", {{"Bool", 0}, {"Float", 1}, {"Trigger", 2}});
    enums.Register<AnimatorBindingMode>("AnimatorBindingMode", {{"Pulse", 0}, {"Loop", 1}, {"Hold", 2}});

    ComponentRegistry& registry = ComponentRegistry::Shared();
    // The string is independent of the C++ type: renaming a class need not disturb scene files,
    // but changing its string breaks those that use the old one.
    registry.Register<Camera>("Camera");
    registry.Register<HorizontalCamera>("HorizontalCamera");
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Register<CurveDeformer>("CurveDeformer");
    registry.Register<ParticleEffect>("ParticleEffect");
    registry.Register<ContactShadow>("ContactShadow");
    registry.Register<RibbonTrail>("RibbonTrail");
    registry.Register<ScreenshotCapture>("ScreenshotCapture");
    registry.Register<Animator>("Animator");
    registry.Register<ColorFlash>("ColorFlash");
}

}  // namespace engine
