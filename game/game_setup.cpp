/*
 * Fills the engine's shared component registry with the types of the engine and the game, and
 * loads the layer names from the assets. Engine types go in first, then the game's: some classes
 * directly, the others through a registration function for their group. Neither of the two
 * functions calls the other, so code that builds game worlds without the app needs both.
 */
#include "game/game_setup.hpp"

#include "engine/app/engine_components.hpp"
#include "engine/core/world.hpp"
#include "engine/data/component_registry.hpp"
#include "engine/data/layer_names.hpp"
#include "engine/data/resources.hpp"
#include "game/audio/audio_components.hpp"
#include "game/audio/game_sounds.hpp"
#include "game/characters/characters_components.hpp"
#include "game/data/data_components.hpp"
#include "game/flow/back_key.hpp"
#include "game/flow/game_in_progress_state.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_over_state.hpp"
#include "game/flow/hint_button.hpp"
#include "game/flow/level_loader.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/loadout_state.hpp"
#include "game/flow/tutorial_guide.hpp"
#include "game/flow/win_state.hpp"
#include "game/framework/framework_components.hpp"
#include "game/meta/contact_components.hpp"
#include "game/meta/daily_components.hpp"
#include "game/meta/meta_components.hpp"
#include "game/meta/rank_components.hpp"
#include "game/puzzle/in_game_colors.hpp"
#include "game/puzzle/piece_color.hpp"
#include "game/puzzle/props_components.hpp"
#include "game/puzzle/rope.hpp"
#include "game/puzzle/scissor.hpp"
#include "game/puzzle/scissor_feedback.hpp"
#include "game/puzzle/win_checker.hpp"
#include "game/rewards/rewards_components.hpp"
#include "game/runner/runner_components.hpp"
#include "game/stages/stages_components.hpp"
#include "game/wardrobe/wardrobe_components.hpp"

namespace game {

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    engine::ComponentRegistry& r = engine::ComponentRegistry::Shared();
    // The string is the name scene files use for the type, apart from the C++ name. A class can be
    // renamed freely while its string stays; a changed string no longer matches the files that use
    // the old one.
    r.Register<GameManager>("GameManager");
    r.Register<LoadoutState>("LoadoutState");
    r.Register<GameInProgressState>("GameInProgressState");
    r.Register<WinState>("WinState");
    r.Register<GameOverState>("GameOverState");
    r.Register<WinChecker>("WinChecker");
    r.Register<LevelLoader>("LevelLoader");
    r.Register<LevelManager>("LevelManager");
    r.Register<TutorialGuide>("TutorialGuide");
    r.Register<HintButton>("HintButton");
    r.Register<BackKey>("BackKey");
    RegisterInGameColors();
    r.Register<Rope>("Rope");
    r.Register<Scissor>("Scissor");
    r.Register<ScissorFeedback>("ScissorFeedback");
    r.Register<PieceColor>("PieceColor");
    RegisterFrameworkComponents();
    Halvane::Scripts::Managers::RegisterDataComponents();
    RegisterGameAudioComponents();
    RegisterGameSounds();
    RegisterPropComponents();
    RegisterRewardsComponents();
    RegisterWardrobeComponents();
    RegisterCharacterComponents();
    RegisterRunnerComponents();
    RegisterStagesComponents();
    RegisterContactComponents();
    RegisterRankComponents();
    RegisterMetaComponents();
    RegisterDailyComponents();
}

// The path starts at the assets root, not at the working directory. The result is handed straight
// back, so the caller decides whether a broken file stops it.
bool ReadGameLayerNames() { return engine::Layers::LoadNames(engine::Resources::AssetsRoot() / "layers.json"); }

}  // namespace game
