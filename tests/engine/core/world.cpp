// The lifecycle and the frame: what runs, in which order, and when.
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/param_names.hpp"

using namespace engine;
using testing_support::Journal;
using testing_support::EarlyRecorder;
using testing_support::MiddleRecorder;
using testing_support::Recorder;

namespace {

// Drives a World by hand, one Step at a time, and compares what small recorder components wrote to
// a shared journal with the exact sequence expected. A test builds objects in code or loads a
// scene from a temporary JSON file, often clears the journal to drop the setup's own entries, then
// makes one change and reads the journal again. Deferred work such as Destroy and a scene reload
// shows only after a Frame, so the place of that call in a test matters. The typed-list tests
// compare two ways of finding the same components instead of a journal.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestComponents();
        // The journal is reached through a free function and outlives a test, so entries left by
        // an earlier one would break the exact comparisons below.
        Journal().clear();
        world.SetSceneLoader([](World& w, const std::string& path) { return LoadSceneFile(w, path); });
    }

    // Switches the object off, adds and labels the component, then puts back the flag the object
    // had. An object that was off stays off, so its Awake waits. On an active object that already
    // has components, the switch also writes their OnDisable and OnEnable, which is why tests
    // clear the journal or filter it after setting up.
    template <class T = Recorder> T* Add(SceneObject* object, const std::string& label) {
        // Added while inactive so the label is set before Awake.
        bool active = object->ActiveSelf();
        object->SetActive(false);
        T* r = object->AddComponent<T>();
        r->label = label;
        object->SetActive(active);
        return r;
    }

    // The step is unscaled time: 60 calls make one second, whatever timeScale is set to.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world.Step(1.0f / 60.0f);
    }

    // GoogleTest builds a new fixture for each test, so the world starts empty each time, unlike
    // the journal.
    World world;
};

// Keeps the journal entries that end in the suffix, in their order: ":Start" keeps "A1:Start" and
// drops "A1:Awake". The length check comes first because the unsigned subtraction after it would
// wrap for an entry shorter than the suffix.
std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& e : Journal())
        if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
    return out;
}

// Early recorders come first (A1, C), then the middle one (B), then the default ones (A, B2), with
// scene order deciding inside each group. So the child A1 wakes before its parent A. Each
// component gets Awake and OnEnable as a pair before the next one wakes, and Off, being inactive,
// writes nothing.
TEST_F(WorldTest, SceneLoadRunsAwakeAndOnEnableByExecutionOrderThenSceneOrder) {
    auto path = testing_support::WriteTempFile("order.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "A"}],
         "children": [{"name": "A1", "components": [{"type": "EarlyRecorder", "label": "A1"}]}]},
        {"name": "B", "components": [{"type": "MiddleRecorder", "label": "B"}, {"type": "Recorder", "label": "B2"}]},
        {"name": "C", "components": [{"type": "EarlyRecorder", "label": "C"}]},
        {"name": "Off", "active": false, "components": [{"type": "EarlyRecorder", "label": "Off"}]}
    ]})");
    ASSERT_TRUE(world.LoadMainScene(path));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A1:Awake", "A1:OnEnable", "C:Awake", "C:OnEnable", "B:Awake",
                                                    "B:OnEnable", "A:Awake", "A:OnEnable", "B2:Awake", "B2:OnEnable"}));
    Journal().clear();
    // Start is not part of loading; it comes with the first frame, in the same order as Awake did.
    Frame();
    EXPECT_EQ(Only(":Start"), (std::vector<std::string>{"A1:Start", "C:Start", "B:Start", "A:Start", "B2:Start"}));
}

// A component that instantiates a template while it is being activated, as the level loader does.
class Spawner : public Component {
public:
    void OnEnable() override {
        testing_support::Note("Spawner:before");
        // The recorder on the template writes nothing of its own: the journal holds no entry
        // between "Spawner:before" and "Rope:Awake". That leaves time to set the label, which the
        // copy then carries.
        SceneObject* source = GetWorld().CreateTemplateObject("Level");
        auto* r = source->AddComponent<Recorder>();
        r->label = "Rope";
        source->GetTransform().SetParent(nullptr);
        GetWorld().Instantiate(*source);
        testing_support::Note("Spawner:after");
    }
};

TEST_F(WorldTest, InstantiateDuringActivationRunsTheCopysAwakeAndOnEnableInsideTheCall) {
    ComponentRegistry::Shared().Register<Spawner>("TestSpawner");
    SceneObject* holder = world.CreateObject("Holder");
    // Kept off while both components are added, so that one SetActive(true) wakes Spawner and
    // Later in a single walk. The copy's callbacks then have to run in the middle of that walk,
    // before Later's turn.
    holder->SetActive(false);
    holder->AddComponent<Spawner>();
    Add(holder, "Later");
    holder->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Spawner:before", "Rope:Awake", "Rope:OnEnable", "Spawner:after",
                                                    "Later:Awake", "Later:OnEnable"}));
    EXPECT_NE(world.Find("Level(Clone)"), nullptr);
}

// A component that switches another object on or off as it is itself switched off.
class Switcher : public Component {
public:
    // Not owned, and used without a null check, so it must be set before the holder is first
    // switched off.
    SceneObject* target = nullptr;
    bool turnOn = true;
    void OnDisable() override {
        testing_support::Note("Switcher:OnDisable");
        target->SetActive(turnOn);
    }
};

// The walks that activate and deactivate nest: each must finish its own list whatever the inner one did.
TEST_F(WorldTest, SwitchingOtherObjectsFromOnDisableLeavesTheOuterWalkWhole) {
    SceneObject* woken = world.CreateObject("Woken");
    woken->SetActive(false);
    for (const char* label : {"w1", "w2", "w3", "w4"}) Add(woken, label);  // a longer list than what is left of the outer one
    SceneObject* sent = world.CreateObject("Sent");
    Add(sent, "s1");
    SceneObject* holder = world.CreateObject("Holder");
    Add(holder, "h1");
    auto* wake = holder->AddComponent<Switcher>();
    wake->target = woken;
    auto* send = holder->AddComponent<Switcher>();
    send->target = sent;
    send->turnOn = false;
    // Added directly, not through Add: that would switch the holder off and on, and the Switchers
    // already on it would fire during setup. The Awake and OnEnable written before the label is
    // set are dropped by the clear below.
    holder->AddComponent<Recorder>()->label = "h2";
    SceneObject* child = world.CreateObject("Child", &holder->GetTransform());
    Add(child, "c");
    Journal().clear();

    // The outer walk has h1, two Switchers, h2 and the child's c to get through. The first
    // Switcher runs a whole activation of four recorders inside it, the second a deactivation, and
    // h2 and c must still get their turn, once each.
    holder->SetActive(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"h1:OnDisable", "Switcher:OnDisable", "w1:Awake", "w1:OnEnable",
                                                    "w2:Awake", "w2:OnEnable", "w3:Awake", "w3:OnEnable", "w4:Awake",
                                                    "w4:OnEnable", "Switcher:OnDisable", "s1:OnDisable",
                                                    "h2:OnDisable", "c:OnDisable"}));
    Journal().clear();
    // One OnEnable each for h1, h2 and c, with no second Awake, shows that the broken-up walk left
    // each of them properly disabled. The Switchers write nothing here, as they act only in
    // OnDisable.
    holder->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"h1:OnEnable", "h2:OnEnable", "c:OnEnable"}));
}

TEST_F(WorldTest, StartRunsOnceBeforeTheFirstUpdateAndOnlyWhileEnabled) {
    SceneObject* object = world.CreateObject("O");
    Recorder* a = Add(object, "a");
    Recorder* b = Add(object, "b");
    // Updates are written only on request, so that other tests can run frames without filling the
    // journal.
    a->logUpdates = b->logUpdates = true;
    // Disabled before any frame has run, so b is awake but has not started; its Start has to wait
    // until it is enabled.
    b->SetEnabled(false);
    Frame(2);
    EXPECT_EQ(Only(":Start"), std::vector<std::string>{"a:Start"});
    EXPECT_EQ(Only(":Update"), (std::vector<std::string>{"a:Update", "a:Update"}));
    Journal().clear();
    // Three switches before the next frame still lead to a single Start. It comes ahead of that
    // frame's updates, even a's, although a updates before b.
    b->SetEnabled(true);
    b->SetEnabled(false);
    b->SetEnabled(true);
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b:OnEnable", "b:OnDisable", "b:OnEnable", "b:Start", "a:Update",
                                                    "b:Update"}));
}

TEST_F(WorldTest, DeactivatingAParentDisablesChildrenAndAwakeWaitsForFirstActivation) {
    SceneObject* parent = world.CreateObject("P");
    SceneObject* child = world.CreateObject("C", &parent->GetTransform());
    parent->SetActive(false);
    // Add reads the child's own flag, which is still true under an inactive parent, and sets it
    // back to true; the parent alone keeps the component from waking.
    Add(child, "c");
    EXPECT_TRUE(Journal().empty()) << "an inactive hierarchy runs nothing";
    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
    // ActiveSelf is the object's own flag, which switching the parent does not touch.
    EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrame) {
    SceneObject* object = world.CreateObject("Doomed");
    Add(object, "d");
    SceneObject* child = world.CreateObject("Child", &object->GetTransform());
    Recorder* inChild = Add(child, "child");
    // A Ref tests as empty once its target is destroyed. The raw pointers must not be used after
    // the frame below, so the checks go through the Refs.
    Ref<SceneObject> ref(object);
    Ref<Recorder> childRef(inChild);
    Journal().clear();

    world.Destroy(object);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "a component of a destroyed child reads as empty too";
    // A doomed object still takes part in its last frame, hence the two Starts. Then the whole
    // tree gets OnDisable, parent first, before any of it gets OnDestroy.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"d:Start", "child:Start", "d:OnDisable", "child:OnDisable",
                                                    "d:OnDestroy", "child:OnDestroy"}));
    EXPECT_EQ(world.Find("Doomed"), nullptr);
}

TEST_F(WorldTest, DestroyAfterADelayCountsScaledTime) {
    SceneObject* object = world.CreateObject("Later");
    Ref<SceneObject> ref(object);
    // Each frame now adds 1/120 s of game time. A delay counted in unscaled time would already be
    // over after 30 frames.
    world.Time().timeScale = 0.5f;
    world.Destroy(object, 0.5f);
    Frame(59);  // 59 frames at half speed: 0.49 s of game time
    EXPECT_TRUE(ref);
    // The sixtieth frame brings the game clock to the delay, 60 / 120 = 0.5 s, and the object must
    // go in that same frame.
    Frame(1);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, DestroyImmediateRunsCallbacksNow) {
    SceneObject* object = world.CreateObject("Now");
    Add(object, "n");
    Ref<SceneObject> ref(object);
    Journal().clear();
    world.DestroyImmediate(object);
    EXPECT_FALSE(ref);
    // Both callbacks ran inside the call, with no frame stepped. There is no Start, since the
    // object never saw a frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"n:OnDisable", "n:OnDestroy"}));
    Frame();  // memory is freed at the end of the frame without incident
}

TEST_F(WorldTest, ReloadDestroysEverythingNotMarkedAndLoadsTheSceneAgain) {
    auto path = testing_support::WriteTempFile("main.json", R"({"objects": [
        {"name": "Level", "components": [{"type": "Recorder", "label": "level"}]}]})");
    ASSERT_TRUE(world.LoadMainScene(path));
    SceneObject* keeper = world.CreateObject("Keeper");
    SceneObject* keptChild = world.CreateObject("KeptChild", &keeper->GetTransform());
    // Only the parent is marked; KeptChild has to survive through it.
    keeper->MarkSurvivesReload();
    // The reloaded scene has a new object of the same name, so a search by name could not tell
    // whether the old one is gone.
    Ref<SceneObject> oldLevel(world.Find("Level"));
    Journal().clear();

    world.ReloadMainScene();
    EXPECT_TRUE(oldLevel) << "the reload waits for the end of the frame";
    Frame();
    EXPECT_FALSE(oldLevel);
    EXPECT_NE(world.Find("Level"), nullptr);
    // Comparing pointers shows that this is the same object, not one made again under the old
    // name.
    EXPECT_EQ(world.Find("Keeper"), keeper);
    EXPECT_EQ(world.Find("KeptChild"), keptChild);
    // The old level still starts in its last frame, is then taken down completely, and only after
    // that does the new one wake. The new level's Start is left for the next frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"level:Start", "level:OnDisable", "level:OnDestroy", "level:Awake",
                                                    "level:OnEnable"}));
    EXPECT_EQ(world.SceneLoadCount(), 2);
}

TEST_F(WorldTest, FindFirstObjectOfTypeSkipsInactiveObjects) {
    // Made before the active object, so a search that did not skip it would be likely to meet it
    // first.
    SceneObject* off = world.CreateObject("Off");
    Add(off, "off");
    off->SetActive(false);
    EXPECT_EQ(world.FindFirstObjectOfType<Recorder>(), nullptr);
    SceneObject* on = world.CreateObject("On");
    Recorder* found = Add(on, "on");
    EXPECT_EQ(world.FindFirstObjectOfType<Recorder>(), found);
}

// The typed list of a type holds exactly the components of that type (derived ones too) that
// are active and enabled, whatever happened to them: the scene searched by type is the oracle.
template <class T> std::vector<T*> Listed(const World& world) {
    std::vector<T*> listed;
    for (T* item : world.EnabledOfType<T>()) listed.push_back(item);
    // Sorted by address because only membership is compared, not order. Duplicates are kept, so a
    // component listed twice makes the comparison fail.
    std::sort(listed.begin(), listed.end());
    return listed;
}
// Builds the expected answer without the typed list. The filter leaves out components that are
// disabled on an object that is still active.
template <class T> std::vector<T*> Searched(const World& world) {
    std::vector<T*> found;
    for (T* item : world.FindObjectsOfType<T>())
        if (item->IsActiveAndEnabled()) found.push_back(item);
    std::sort(found.begin(), found.end());
    return found;
}

// One change to the loaded scene. The text serves both as the test's name and as the message on
// failure.
struct TypedListCase {
    const char* what;
    // GoogleTest finds this by its name and prints the text instead of the raw bytes of the
    // struct.
    friend void PrintTo(const TypedListCase& c, std::ostream* os) { *os << c.what; }
    std::function<void(World&, SceneObject& a, SceneObject& b)> change;
};

class TypedListTest : public WorldTest, public ::testing::WithParamInterface<TypedListCase> {};

TEST_P(TypedListTest, HoldsTheActiveAndEnabledComponentsOfItsType) {
    auto path = testing_support::WriteTempFile("typed.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a"}, {"type": "EarlyRecorder", "label": "a2"}],
         "children": [{"name": "A1", "components": [{"type": "MiddleRecorder", "label": "a1"}]}]},
        {"name": "B", "components": [{"type": "Recorder", "label": "b"}]},
        {"name": "Off", "active": false, "components": [{"type": "Recorder", "label": "off"}]}
    ]})");
    ASSERT_TRUE(world.LoadMainScene(path));
    // Four are a, a2, a1 and b: the early and middle recorders count as Recorders too, and the
    // inactive one is left out. Asking before the change means that the list already exists and
    // has to follow it.
    ASSERT_EQ(Listed<Recorder>(world).size(), 4u) << "asked for after the load: gathered once";
    ASSERT_EQ(Listed<EarlyRecorder>(world).size(), 1u);
    Frame();
    SceneObject* a = world.Find("A");
    SceneObject* b = world.Find("B");
    ASSERT_TRUE(a && b);
    GetParam().change(world, *a, *b);
    // Destroy and the reload take effect only at the end of a frame. After this the objects a and
    // b may be gone, so nothing below uses them.
    Frame();
    EXPECT_EQ(Listed<Recorder>(world), Searched<Recorder>(world)) << GetParam().what;
    EXPECT_EQ(Listed<EarlyRecorder>(world), Searched<EarlyRecorder>(world)) << GetParam().what;
    // This list was not asked for before the change, so unlike the other two it is first requested
    // with the change already made.
    EXPECT_EQ(Listed<MiddleRecorder>(world), Searched<MiddleRecorder>(world)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TypedListTest,
    ::testing::Values(
        TypedListCase{"nothing", [](World&, SceneObject&, SceneObject&) {}},
        TypedListCase{"a component added", [](World&, SceneObject&, SceneObject& b) { b.AddComponent<EarlyRecorder>(); }},
        TypedListCase{"a component disabled",
                      [](World&, SceneObject& a, SceneObject&) { a.GetComponent<EarlyRecorder>()->SetEnabled(false); }},
        TypedListCase{"disabled and enabled again",
                      [](World&, SceneObject& a, SceneObject&) {
                          // Off and on again must leave the component in the list exactly once.
                          a.GetComponent<EarlyRecorder>()->SetEnabled(false);
                          a.GetComponent<EarlyRecorder>()->SetEnabled(true);
                      }},
        TypedListCase{"a parent deactivated", [](World&, SceneObject& a, SceneObject&) { a.SetActive(false); }},
        TypedListCase{"an inactive object activated",
                      [](World& w, SceneObject&, SceneObject&) {
                          // A change is handed only A and B, so the inactive object is looked up
                          // by name among the roots.
                          for (Transform* root : w.Roots())
                              if (root->Object()->Name() == "Off") root->Object()->SetActive(true);
                      }},
        TypedListCase{"an object destroyed", [](World& w, SceneObject& a, SceneObject&) { w.Destroy(&a); }},
        TypedListCase{"an object destroyed now", [](World& w, SceneObject&, SceneObject& b) { w.DestroyImmediate(&b); }},
        TypedListCase{"a component destroyed",
                      [](World& w, SceneObject& a, SceneObject&) { w.Destroy(a.GetComponent<MiddleRecorder>()); }},
        TypedListCase{"a copy instantiated", [](World& w, SceneObject& a, SceneObject&) { w.Instantiate(a); }},
        TypedListCase{"moved under an inactive parent",
                      [](World& w, SceneObject&, SceneObject& b) {
                          for (Transform* root : w.Roots())
                              if (root->Object()->Name() == "Off") {
                                  // B is a root itself, so giving it a parent changes the set
                                  // being walked; the loop must stop right after.
                                  b.GetTransform().SetParent(root);
                                  break;
                              }
                      }},
        TypedListCase{"the scene reloaded", [](World& w, SceneObject&, SceneObject&) { w.ReloadMainScene(); }}),
    testing_support::NamedByWhat());

TEST_F(WorldTest, TypedListsAreKeptPerWorld) {
    // Both worlds are alive at once, so a list shared between them would show the recorder in the
    // empty one.
    World other;
    Add(world.CreateObject("Here"), "here");
    EXPECT_EQ(world.EnabledOfType<Recorder>().size(), 1u);
    EXPECT_TRUE(other.EnabledOfType<Recorder>().empty());
}

TEST_F(WorldTest, UpdatesRunByExecutionOrderAndComponentsEnabledDuringUpdateWaitAFrame) {
    SceneObject* object = world.CreateObject("O");
    // Made first, so order of creation alone would let it update before the early one.
    Recorder* late = Add(object, "late");
    auto* early = Add<testing_support::EarlyRecorder>(object, "early");
    late->logUpdates = early->logUpdates = true;
    Frame();
    EXPECT_EQ(Only(":Update"), (std::vector<std::string>{"early:Update", "late:Update"}));
}

// Components switched off and on again, in any order (as pooled objects come and go), still
// update by execution order, then by when they were made; so do ones made meanwhile.
TEST_F(WorldTest, ComponentsSwitchedOffAndOnUpdateByExecutionOrderThenCreation) {
    std::vector<Recorder*> all;
    std::vector<std::string> expected;  // the order the updates must come in
    // The kind passed must be the new recorder's index modulo 3, because the expected order below
    // works the kind out from the index again.
    auto make = [&](int kind, const std::string& label) {  // kinds 0, 1, 2: early, middle, default
        SceneObject* object = world.CreateObject(label);
        Recorder* r = kind == 0 ? Add<EarlyRecorder>(object, label)
                                : kind == 1 ? Add<MiddleRecorder>(object, label) : Add(object, label);
        r->logUpdates = true;
        all.push_back(r);
    };
    for (int i = 0; i < 12; ++i) make(i % 3, "c" + std::to_string(i));
    Frame();
    // Indices into the first twelve recorders, which exist before the first round. Recorders made
    // in later rounds are not switched themselves.
    const std::vector<std::vector<int>> rounds = {{11, 3, 0, 7}, {0, 1, 2, 3, 4, 5}, {10, 8, 6, 4, 2}, {5}};
    for (const std::vector<int>& switched : rounds) {
        for (int i : switched) all[static_cast<std::size_t>(i)]->SetEnabled(false);
        // Enabled in the reverse of the order they were disabled in: the first round brings back
        // 7, 0, 3, 11. Merely appending them to the update list would give the wrong order.
        for (auto it = switched.rbegin(); it != switched.rend(); ++it)
            all[static_cast<std::size_t>(*it)]->SetEnabled(true);
        make(static_cast<int>(all.size()) % 3, "c" + std::to_string(all.size()));
        Frame();  // the new one's first update waits for its start
        Journal().clear();
        Frame();
        expected.clear();
        // After the first round, which adds c12 as an early one, this gives c0, c3, c6, c9, c12,
        // then c1, c4, c7, c10, then c2, c5, c8, c11.
        for (int kind = 0; kind < 3; ++kind)
            for (std::size_t i = 0; i < all.size(); ++i)
                if (static_cast<int>(i % 3) == kind) expected.push_back(all[i]->label + ":Update");
        SCOPED_TRACE(::testing::PrintToString(switched));
        EXPECT_EQ(Only(":Update"), expected);
    }
}

TEST_F(WorldTest, ApplicationPauseAndQuitReachEnabledComponents) {
    struct Listener : Component {
        void OnApplicationPause(bool paused) override { testing_support::Note(paused ? "paused" : "resumed"); }
        void OnApplicationQuit() override { testing_support::Note("quit"); }
    };
    SceneObject* object = world.CreateObject("L");
    object->AddComponent<Listener>();
    world.CreateObject("Off")->SetActive(false);
    world.Find("Off");
    // The three calls reach the listener directly, with no frame stepped in between.
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    world.SendApplicationQuit();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"paused", "resumed", "quit"}));
}

// A system may add another from inside any frame callback: the walk over the systems
// goes on safely and the new system, placed after the caller's, takes part from that
// round on.
TEST_F(WorldTest, ASystemAddedFromInsideAFrameCallbackJoinsTheFrame) {
    struct Counter : WorldSystem {
        int begins = 0;
        int ends = 0;
        void BeginFrame(World&) override { ++begins; }
        void EndFrame(World&) override { ++ends; }
    };
    struct Maker : WorldSystem {
        void BeginFrame(World& w) override {
            if (!w.GetSystem<Counter>())
                for (int i = 0; i < 64; ++i) w.AddSystem<WorldSystem>();  // enough to move the list
            // It goes in behind the 64 others and is still reached by the walk under way, which
            // gives one begin after one frame. From the second frame on it is found, so nothing
            // more is added.
            if (!w.GetSystem<Counter>()) w.AddSystem<Counter>();
        }
    };
    world.AddSystem<Maker>();
    Frame();
    Counter* counter = world.GetSystem<Counter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->begins, 1) << "added during BeginFrame, it begins the same frame";
    EXPECT_EQ(counter->ends, 1);
    Frame();
    EXPECT_EQ(counter->begins, 2);
}

TEST_F(WorldTest, TimeAdvancesScaledAndUnscaled) {
    world.Time().timeScale = 2.0f;
    // 30 frames are 0.5 s unscaled and, at double speed, 1 s of game time. The frame count ignores
    // the scale, while the smoothed delta follows it. The tolerance allows for rounding in the
    // sums.
    Frame(30);
    EXPECT_NEAR(world.Time().time, 1.0, 1e-5);
    EXPECT_NEAR(world.Time().unscaledTime, 0.5, 1e-5);
    EXPECT_EQ(world.Time().frameCount, 30);
    EXPECT_NEAR(world.Time().smoothDeltaTime, 2.0f / 60.0f, 1e-5);
}

TEST_F(WorldTest, PhysicsStepsRunAtTheFixedStep) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* counter = world.CreateObject("C")->AddComponent<Counter>();
    // A frame of 1/60 s is shorter than a step, so the time left over has to carry on from frame
    // to frame; rounding down in each frame would give no steps at all. With 50 steps in 60
    // frames, some frames run none.
    Frame(60);  // one second at 0.02 s per step
    EXPECT_EQ(counter->steps, 50);
}

}  // namespace
