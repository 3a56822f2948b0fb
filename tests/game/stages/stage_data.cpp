// A stage: the 3-2-1 countdown started from its start button (digits, ticks
// felt, the countdown sound, play starting 1.5 s of game time after "3"), the
// hunters' start places and the hidden countdown at creation, its pickups
// asked of the cloth spawner marker by marker, and the runner scene's switcher
// that plays only the chosen stage's area.
#include "game/stages/stage_data.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/audio/silent_backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/render/builtin_meshes.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/data/layer_names.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/stages/stage_switcher.hpp"
#include "game/wardrobe/cloth.hpp"
#include "game/wardrobe/cloth_manager.hpp"
#include "game/wardrobe/cloth_position.hpp"
#include "tests/game/stages/stages_test_support.hpp"

using namespace stages_testing;
using engine::HapticType;

namespace {

// A screen state that only says its name.
class NamedState : public GameManager::GameState {
public:
    // The name comes from the scene file rather than from the class, so one registered type can
    // stand in for both the Loadout and the GameInProgress screen.
    std::string name;
    // Entering and leaving switch the screen's own object on and off; the previous or next state
    // passed in is not needed.
    void Enter(GameState*) override { Object()->SetActive(true); }
    void Exit(GameState*) override { Object()->SetActive(false); }
    void Tick() override {}
    std::string GetName() const override { return name; }
    // Lists `name` under the key the scene's JSON uses, which is how the loader fills it in.
    template <class B> static void Reflect(B& t) { t.Field("name", &NamedState::name); }
};

// A stage at (10, 0, 0) with two hunter markers, its countdown display on the canvas,
// and a start button wired to the countdown (through `startTarget`'s component).
json CountdownScene(const std::string& startTarget = "Areas/Meadow", const std::string& startComponent = "StageData") {
    // The hunter places are local to the stage, so at x = 10 they come out in the world as (11, 0,
    // 2) and (7, 0, 5). "Second" is listed before "First" on purpose: a gathering sorted by name
    // would give the other order and fail the creation test.
    json stage = {{"name", "Meadow"},
                  {"position", {10, 0, 0}},
                  {"components",
                   {{{"type", "StageData"}, {"Id", "Meadow"}, {"HunterStartPositionsContainer", "Areas/Meadow/Hunters"},
                     {"_countdownObject", "Canvas/Countdown"}, {"_countdownText", "Canvas/Countdown/Digits"}}}},
                  {"children",
                   {{{"name", "Hunters"},
                     {"children", {{{"name", "Second"}, {"position", {1, 0, 2}}},
                                   {{"name", "First"}, {"position", {-3, 0, 5}}}}}}}}};
    // The button names its target, component and operation as text, so the same scene can drive
    // the stage directly or go through the switcher just by changing the two parameters.
    json start = {{"type", "Button"},
                  {"onClick", json::array({{{"target", startTarget}, {"component", startComponent},
                                            {"operation", "ActivateCountdown"}}})}};
    // The order of the objects matters to the test of the missing Id, which reaches the stage by
    // index: SoundManager is 0, GameManager 1, Screens 2, Areas 3 and Canvas 4. An object put in
    // before Areas shifts that index.
    json objects = json::array();
    // json::array is spelled out because nlohmann's json turns a plain brace list made up of name
    // and value pairs into an object, where the scene needs a list.
    objects.push_back({{"name", "SoundManager"},
                       {"components", json::array({{{"type", "SoundManager"}, {"_sfxSource", "SoundManager/Sfx"},
                                                    {"_countdown", "Countdown"}}})},
                       {"children", json::array({{{"name", "Sfx"},
                                                  {"components", json::array({{{"type", "AudioSource"},
                                                                               {"playOnAwake", false}}})}}})}});
    objects.push_back({{"name", "GameManager"},
                       {"components", json::array({{{"type", "GameManager"},
                                                    {"states", {"Screens/Loadout", "Screens/Play"}}}})}});
    // Loadout starts active and Play inactive, matching the state the game begins in. The object
    // called Play reports "GameInProgress", and it is this reported name that the tests compare.
    json loadout = {{"name", "Loadout"}, {"components", json::array({{{"type", "NamedState"}, {"name", "Loadout"}}})}};
    json play = {{"name", "Play"},
                 {"active", false},
                 {"components", json::array({{{"type", "NamedState"}, {"name", "GameInProgress"}}})}};
    objects.push_back({{"name", "Screens"}, {"children", json::array({loadout, play})}});
    // The switcher sits on the parent of the stages, so a button aimed at "Areas" finds it there
    // while one aimed at "Areas/Meadow" finds the stage itself.
    objects.push_back({{"name", "Areas"},
                       {"components", json::array({{{"type", "StageSwitcher"}, {"_stages", {"Areas/Meadow"}}}})},
                       {"children", json::array({stage})}});
    json digits = Element("Digits", {400, 400}, {0, 0}, json::array({{{"type", "TextLabel"}, {"fontSize", 200}}}));
    json countdown = Element("Countdown", {400, 400}, {0, 200}, json::array(), json::array({digits}));
    json button = Element("Start", {500, 200}, {0, -600}, json::array({{{"type", "Image"}}, start}));
    objects.push_back({{"name", "Canvas"},
                       {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Canvas"}}})},
                       {"children", json::array({countdown, button})}});
    return {{"objects", objects}};
}

class StageDataTest : public StagesWorld {
protected:
    StageDataTest() {
        // The type has to be known before a scene that names it is loaded, so it is registered in
        // the constructor, ahead of each test's Load.
        engine::ComponentRegistry::Shared().Register<NamedState>("NamedState");
        // A fifth of a second of constant level is enough, as the tests count how often the clip
        // is started and not what it sounds like. Its name must match the `_countdown` entry of
        // the scene's SoundManager and the name CountdownsHeard looks for.
        const auto samples = static_cast<std::size_t>(0.2f * engine::AudioClip::kDefaultSampleRate);
        engine::AudioClips::Register("Countdown",
                                     std::make_shared<const engine::AudioClip>("Countdown", std::vector<float>(samples, 0.25f)));
    }
    // Saves the player record before loading, so that the scene comes up with a known level, then
    // steps one frame before the stage is looked up. The scene parameter lets a test change the
    // wiring and keep the rest.
    void Load(const json& scene = CountdownScene()) {
        SavePlayerLevel(1);
        ASSERT_TRUE(world.LoadMainScene(Write("scenes/Countdown.json", scene)));
        Frames(1);
        stage = Find("Areas/Meadow")->GetComponent<StageData>();
    }
    std::string Digits() { return Find("Canvas/Countdown/Digits")->GetComponent<engine::TextLabel>()->text; }
    bool CountdownShown() { return Find("Canvas/Countdown")->ActiveSelf(); }
    // Reads through the GameManager of the loaded scene, so it may be called only after Load.
    std::string State() { return GameManager::Instance->CurrentState->GetName(); }
    // The impacts add up over the whole test: a full count leaves four, and the first tick of a
    // second count makes five.
    const std::vector<HapticType>& Felt() { return engine::Haptics::Impacts(); }
    // Counts starts by clip name. The total still stands at 1 long after the 0.2 s clip has run
    // out, so a voice that has ended is counted too.
    int CountdownsHeard() {
        int heard = 0;
        for (const engine::HeardVoice& voice : engine::AudioSystem::Of(world).Silent()->Voices())
            heard += voice.clip == "Countdown" ? 1 : 0;
        return heard;
    }

    // Members are built before the constructor's body runs, so this scope is already open when the
    // clip is registered there.
    testing_support::ScopedAudioClips clips;
    // Null until Load has found the stage in the scene.
    StageData* stage = nullptr;
};

// ---------------------------------------------------------------- the countdown

TEST_F(StageDataTest, TheStartButtonCountsThreeTwoOneHalfASecondEachThenPlayStarts) {
    // Follows one count from the tap to the start of play, looking at the digits, the impacts and
    // the state together, so a step that changes one of them without the others shows up.
    Load();
    ASSERT_FALSE(CountdownShown());
    TapOn("Canvas/Start");  // the click comes with the release, a frame after the press
    EXPECT_TRUE(CountdownShown());
    EXPECT_EQ(Digits(), "3");
    EXPECT_EQ(Felt(), (std::vector<HapticType>{HapticType::Light}));
    EXPECT_EQ(CountdownsHeard(), 1);

    struct Moment {
        float at;  // seconds of game time after "3"
        const char* digits;
        std::size_t felt;
        const char* state;
    };
    // Each pair looks 0.05 s before and after a change, at 0.5, 1.0 and 1.5 s, which leaves room
    // for the length of a frame. At 1.55 s the text still reads "1": the display is hidden at the
    // end, not cleared.
    const Moment moments[] = {{0.45f, "3", 1, "Loadout"},        {0.55f, "2", 2, "Loadout"},
                              {0.95f, "2", 2, "Loadout"},        {1.05f, "1", 3, "Loadout"},
                              {1.45f, "1", 3, "Loadout"},        {1.55f, "1", 4, "GameInProgress"}};
    float now = 0.0f;
    for (const Moment& m : moments) {
        // The times in the table count from "3", so each turn steps just the difference: 0.45 s,
        // then 0.10, 0.40, 0.10, 0.40 and 0.10.
        Seconds(m.at - now);
        now = m.at;
        EXPECT_EQ(Digits(), m.digits) << "at " << m.at;
        EXPECT_EQ(Felt().size(), m.felt) << "at " << m.at;
        EXPECT_EQ(State(), m.state) << "at " << m.at;
    }
    // One light impact per digit and a medium one as play starts; the sizes checked above could
    // not tell the kinds apart.
    EXPECT_EQ(Felt(), (std::vector<HapticType>{HapticType::Light, HapticType::Light, HapticType::Light,
                                               HapticType::Medium}));
    EXPECT_FALSE(CountdownShown());
    EXPECT_EQ(CountdownsHeard(), 1);
}

TEST_F(StageDataTest, TheCountdownRunsOnScaledTime) {
    Load();
    // At half speed the 1.5 s count takes 3 s of stepping. The two looks fall at 2.9 and 3.1 s,
    // which is 1.45 and 1.55 s of game time; a count on unscaled time would be over long before
    // the first.
    world.Time().timeScale = 0.5f;
    stage->ActivateCountdown();
    Seconds(2.9f);  // 1.45 s of game time
    EXPECT_EQ(State(), "Loadout");
    Seconds(0.2f);
    EXPECT_EQ(State(), "GameInProgress");
}

TEST_F(StageDataTest, ASecondStartWhileCountingIsIgnored) {
    Load();
    stage->ActivateCountdown();
    Seconds(0.3f);
    stage->ActivateCountdown();
    // Long enough for a second count to betray itself: begun at 0.3 s, it would end at 1.8 s, and
    // the test looks at 2.3 s. By then it would have added impacts and another sound.
    Seconds(2.0f);
    EXPECT_EQ(Felt().size(), 4u);
    EXPECT_EQ(CountdownsHeard(), 1);
    stage->ActivateCountdown();  // a count once over may run again
    // No frame is stepped in between, so the first digit's impact has to come within the call
    // itself.
    EXPECT_EQ(Felt().size(), 5u);
}

TEST_F(StageDataTest, ACountCutShortByTheStageGoingAwayMayStartAfresh) {
    Load();
    stage->ActivateCountdown();
    // At 0.7 s the count stands at "2", well between two changes.
    Seconds(0.7f);
    stage->Object()->SetActive(false);
    // Together with the 0.7 s this goes past the 1.5 s a count takes, so a count that outlived its
    // stage would have started play by now.
    Seconds(2.0f);
    EXPECT_EQ(State(), "Loadout");
    stage->Object()->SetActive(true);
    // The count that was cut short must not leave the stage believing it is still counting, or
    // this start would be ignored like a second press. The 1.6 s that follow cover a whole count
    // from "3", not the rest of the old one.
    stage->ActivateCountdown();
    Seconds(1.6f);
    EXPECT_EQ(State(), "GameInProgress");
}

TEST_F(StageDataTest, HapticsSwitchedOffAreNotFeltButTheCountGoesOn) {
    Load();
    // Set after Load, since the SoundManager is one of the scene's objects. The state is checked
    // as well, so that the missing impacts cannot be due to a count that did not run.
    SoundManager::Instance()->SetHapticsOn(false);
    stage->ActivateCountdown();
    Seconds(1.6f);
    EXPECT_TRUE(Felt().empty());
    EXPECT_EQ(State(), "GameInProgress");
}

TEST_F(StageDataTest, TheSwitchersStartReachesTheShownStagesCountdown) {
    // Only the button's target changes: it now calls ActivateCountdown on the switcher, which has
    // to pass it on to its stage for the digits to appear.
    Load(CountdownScene("Areas", "StageSwitcher"));
    TapOn("Canvas/Start");
    EXPECT_EQ(Digits(), "3");
    Seconds(1.6f);
    EXPECT_EQ(State(), "GameInProgress");
}

// ---------------------------------------------------------------- creation

TEST_F(StageDataTest, CreationGathersTheHunterStartsInChildOrderAndHidesTheCountdown) {
    Load();
    EXPECT_EQ(stage->HunterStartPositions, (std::vector<glm::vec3>{{11, 0, 2}, {7, 0, 5}}));
    EXPECT_FALSE(CountdownShown());
    // The scene gives no value for this field, so 20 is the stage's own default.
    EXPECT_EQ(stage->PhotoTimerSecond, 20);
}

TEST_F(StageDataTest, AStageWithoutAnIdIsRefused) {
    json scene = CountdownScene();
    // Objects 3 is Areas, its first child the Meadow stage and that child's first component the
    // StageData.
    scene["objects"][3]["children"][0]["components"][0].erase("Id");
    // Opened before the load so that it catches the error logged during it. Load is not used here
    // because it asserts that loading succeeds.
    engine::LogCapture log;
    SavePlayerLevel(1);
    EXPECT_FALSE(world.LoadMainScene(Write("scenes/Countdown.json", scene)));
    // Exactly one error, checked with ASSERT because the next line reads the first entry. The
    // message has to tell where the object is, which field is at fault and why.
    ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    const std::string line = log.Texts(engine::LogLevel::Error)[0];
    EXPECT_NE(line.find("Areas/Meadow"), std::string::npos) << line;
    EXPECT_NE(line.find("Id"), std::string::npos) << line;
    EXPECT_NE(line.find("a stage needs an Id"), std::string::npos) << line;
}

// ---------------------------------------------------------------- pickups

class StageClothesTest : public StagesWorld {
protected:
    // EXPECT rather than ASSERT, as GoogleTest's fatal assertions return from the function and
    // cannot be used in a constructor.
    StageClothesTest() { EXPECT_TRUE(engine::Layers::LoadNames(BOBBIN_DEFAULT_ASSETS "/layers.json")); }

    // A pickup copy of an item with a box mesh, kept by the spawner.
    void AddItem(ClothManager& spawner, const std::string& name, BodyPart part) {
        engine::SceneObject* item = world.CreateObject(name);
        // Kept inactive while it is put together, so that the item is switched on with its mesh
        // and body part already in place. The spawner is given it last, when it is complete.
        item->SetActive(false);
        item->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::BuiltinMeshes::Get({{"shape", "Box"}}));
        item->AddComponent<engine::MeshRenderer>();
        // No Id is set here; the tests look the copies up by the object's name, which serves as
        // the item's Id.
        item->AddComponent<Cloth>()->BodyPart = part;
        item->SetActive(true);
        spawner.AddCloth(item->GetComponent<Cloth>());
    }
    // A child of the cloth container: a ClothPosition of that body part and item text, or a plain child.
    struct Marker {
        bool clothPosition = true;
        BodyPart part = BodyPart::Hat;
        std::string id;
    };
    // With the first field false MakeStage adds no ClothPosition, so the body part given here is
    // not used.
    static Marker Plain() { return {false, BodyPart::Hat, ""}; }

    // A stage whose cloth container holds these markers, at x = 0, 2, 4 ... and height 0.2.
    StageData* MakeStage(const std::vector<Marker>& markers) {
        engine::SceneObject* area = world.CreateObject("Area");
        // Inactive until the Id and the container are set, because a stage that wakes without an
        // Id is refused.
        area->SetActive(false);
        engine::SceneObject* container = world.CreateObject("ClothPositions", &area->GetTransform());
        float x = 0.0f;
        for (const Marker& marker : markers) {
            engine::SceneObject* place = world.CreateObject("Place", &container->GetTransform());
            place->GetTransform().SetPosition({x, 0.2f, 3.0f});
            // Moves on before plain children are skipped, so they take up a place of their own:
            // the third of three markers stands at x = 4 whatever its kind.
            x += 2.0f;
            if (!marker.clothPosition) continue;
            auto* position = place->AddComponent<ClothPosition>();
            position->RequiredBodyPart = marker.part;
            position->RequiredClothId = marker.id;
        }
        auto* stage = area->AddComponent<StageData>();
        stage->Id = "Meadow";
        stage->ClothPositionsContainer = container;
        area->SetActive(true);
        return stage;
    }
    // A missing copy fails the test here and returns null. Without that failure, a check that an
    // item is not placed would pass for an item the spawner does not even hold.
    static const Cloth* Copy(const ClothManager& spawner, const std::string& id) {
        for (const engine::Ref<Cloth>& copy : spawner.Clothes())
            if (copy->Id == id) return copy.Get();
        ADD_FAILURE() << "no pickup copy " << id;
        return nullptr;
    }
    // Whether the copy of that item is placed in the stage.
    static bool IsPlaced(const ClothManager& spawner, const std::string& id) {
        const Cloth* copy = Copy(spawner, id);
        // A copy the spawner holds but has not laid out is inactive, so being active is what
        // counts as placed.
        return copy && copy->IsActive();
    }
    static glm::vec3 PlaceOfCopy(const ClothManager& spawner, const std::string& id) {
        const Cloth* copy = Copy(spawner, id);
        // A point far from every marker, so that a comparison with an expected place fails as well
        // instead of reading through null.
        return copy ? copy->GetTransform().Position() : glm::vec3(-1000.0f);
    }
};

TEST_F(StageClothesTest, EachMarkerAsksForOnePickupAndAPlainOneForAnyItem) {
    ClothManager& spawner = *ClothManager::Instance();
    AddItem(spawner, "Cap", BodyPart::Hat);
    AddItem(spawner, "CAPE_Red", BodyPart::Cape);
    AddItem(spawner, "Glasses", BodyPart::Face);
    // The plain child comes last so that the outcome is certain: the first two markers take the
    // hat and the cape, and the glasses are what is left.
    StageData* stage = MakeStage({Marker{}, Marker{true, BodyPart::Cape, "CAPE_"}, Plain()});
    stage->ResetClothes();

    // The marker left at its defaults takes the hat; the cape keeps its marker's height.
    EXPECT_TRUE(IsPlaced(spawner, "Cap"));
    // The marker is at height 0.2, yet the cap ends up at 1.3 while x and z stay the marker's. The
    // glasses are raised in the same way, the cape is not.
    EXPECT_EQ(PlaceOfCopy(spawner, "Cap"), glm::vec3(0, 1.3f, 3));
    EXPECT_TRUE(IsPlaced(spawner, "CAPE_Red"));
    EXPECT_EQ(PlaceOfCopy(spawner, "CAPE_Red"), glm::vec3(2, 0.2f, 3));
    // The plain child takes what is left, whatever its body part.
    EXPECT_TRUE(IsPlaced(spawner, "Glasses"));
    EXPECT_EQ(PlaceOfCopy(spawner, "Glasses"), glm::vec3(4, 1.3f, 3));
}

TEST_F(StageClothesTest, AMarkersItemTextNarrowsTheChoice) {
    ClothManager& spawner = *ClothManager::Instance();
    AddItem(spawner, "Cape_Plain", BodyPart::Cape);
    AddItem(spawner, "CAPE_Red", BodyPart::Cape);
    // Both items are capes, so the body part alone would let either through. "CAPE_" fits
    // "CAPE_Red" but not "Cape_Plain", which shows that the text is compared with its case and
    // need not be the whole Id.
    MakeStage({Marker{true, BodyPart::Cape, "CAPE_"}})->ResetClothes();
    EXPECT_FALSE(IsPlaced(spawner, "Cape_Plain"));
    EXPECT_TRUE(IsPlaced(spawner, "CAPE_Red"));
}

TEST_F(StageClothesTest, WithoutAContainerNothingIsPlaced) {
    ClothManager& spawner = *ClothManager::Instance();
    AddItem(spawner, "Cap", BodyPart::Hat);
    StageData* stage = MakeStage({});
    // Clears the stage's reference after it has woken; the container object itself stays in the
    // world. The stage has to cope with the null reference and leave the cap with the spawner,
    // unplaced.
    stage->ClothPositionsContainer.Reset();
    stage->ResetClothes();
    EXPECT_FALSE(IsPlaced(spawner, "Cap"));
}

}  // namespace
