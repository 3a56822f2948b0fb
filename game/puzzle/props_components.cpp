/*
 * Enters the level props in the shared component registry, each under the text name that files use
 * for it, after making sure the ease names exist. These strings are part of the file format:
 * change one here and files that still use the old name no longer match.
 */
#include "game/puzzle/props_components.hpp"

#include <string>
#include <utility>
#include <vector>

#include "engine/data/component_registry.hpp"
#include "engine/tween/ease.hpp"
#include "game/puzzle/auto_hide.hpp"
#include "game/puzzle/auto_looper.hpp"
#include "game/puzzle/bounce_born.hpp"
#include "game/puzzle/level_markers.hpp"
#include "game/puzzle/morvo_rotate.hpp"
#include "game/puzzle/punch_button.hpp"
#include "game/puzzle/puncher.hpp"
#include "game/puzzle/rotate.hpp"

namespace {
// Scene files name eases as text ("InOutSine"); the looper is the first prop to
// read one, so it registers the names unless the engine already has.
void RegisterEaseNames() {
    engine::EnumRegistry& enums = engine::EnumRegistry::Shared();
    // Names already registered are kept as they are, so a second call adds nothing here.
    if (enums.Find(typeid(engine::Ease))) return;
    std::vector<std::pair<std::string, int>> names;
    for (engine::Ease ease : engine::kAllEases)
        names.emplace_back(std::string(engine::EaseName(ease)), static_cast<int>(ease));
    enums.Register<engine::Ease>("Ease", std::move(names));
}
}  // namespace

void RegisterPropComponents() {
    RegisterEaseNames();
    engine::ComponentRegistry& r = engine::ComponentRegistry::Shared();
    r.Register<Puncher>("Puncher");
    r.Register<PunchButton>("PunchButton");
    r.Register<BounceBorn>("BounceBorn");
    r.Register<AutoHide>("AutoHide");
    r.Register<AutoLooper>("AutoLooper");
    r.Register<Rotate>("Rotate");
    // Two classes are called Rotate; the dotted name keeps this one distinct from the entry above.
    r.Register<Morvo::Visual::Rotate>("Morvo.Visual.Rotate");
    r.Register<FinishLine>("FinishLine");
    r.Register<ScorePlane>("ScorePlane");
    r.Register<Bomb>("Bomb");
    r.Register<Thorn>("Thorn");
    r.Register<ProgressBar>("ProgressBar");
}
