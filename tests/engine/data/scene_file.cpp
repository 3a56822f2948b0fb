// Scene and template files: what they load, and how a broken one is refused whole.
#include "engine/data/scene_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/data/resources.hpp"
#include "engine/math/euler.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/param_names.hpp"

using namespace engine;
using testing_support::Journal;
using testing_support::Linker;
using testing_support::Recorder;

namespace {

// GoogleTest builds a new fixture for each test, so world starts out empty every time. The Journal
// is shared by the whole process instead, so it has to be cleared by hand.
class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestComponents();
        // Entries left by an earlier test would upset the checks on Journal().back() and on an
        // empty Journal.
        Journal().clear();
    }
    World world;
};

TEST_F(SceneFileTest, LoadsObjectsTransformsFieldsAndReferences) {
    // The Linker stands before the child it refers to, so its references can be resolved only once
    // the child is known. The child is reached in two ways: by the path "Root/Child" and, through
    // its id, as "#kid".
    auto path = testing_support::WriteTempFile("scene.json", R"({"objects": [
        {"name": "Root", "tag": "Player", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
         "components": [{"type": "Linker", "object": "Root/Child", "transform": "#kid", "recorder": "Root/Child",
                         "objects": ["Root", "Root/Child", null], "count": 7, "speed": 2.5, "offset": [0, 1, 0],
                         "tint": "#ff800080",
                         "onPress": {"target": "Root/Child", "component": "Recorder", "operation": "Say", "argument": "hi"}}],
         "children": [{"name": "Child", "id": "kid", "active": false,
                       "components": [{"type": "Recorder", "label": "kid", "enabled": false}]}]}
    ]})");
    ASSERT_TRUE(LoadSceneFile(world, path));
    SceneObject* root = world.Find("Root");
    ASSERT_NE(root, nullptr);
    auto* linker = root->GetComponent<Linker>();
    SceneObject* child = root->GetTransform().GetChild(0)->Object();
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(root->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // A turn of 90 degrees about y brings Forward onto the x axis. The rotation is computed in
    // floats, hence the tolerance.
    EXPECT_NEAR(root->GetTransform().Forward().x, 1.0f, 1e-5f);
    // A single number for scale fills the three axes: 2 becomes (2, 2, 2).
    EXPECT_EQ(root->GetTransform().LocalScale(), glm::vec3(2));
    EXPECT_EQ(linker->object.Get(), child);
    EXPECT_EQ(linker->transform.Get(), &child->GetTransform());
    // The same path text gives an object, a transform or a component, depending on the type of the
    // field that holds it.
    EXPECT_EQ(linker->recorder.Get(), child->GetComponent<Recorder>());
    ASSERT_EQ(linker->objects.size(), 3u);
    EXPECT_EQ(linker->objects[0].Get(), root);
    // A null in a list keeps its place as an empty reference, so the list still has 3 entries and
    // later indices don't shift.
    EXPECT_FALSE(linker->objects[2]);
    EXPECT_EQ(linker->count, 7);
    EXPECT_FLOAT_EQ(linker->speed, 2.5f);
    // The second pair of hex digits, 80, is 128 and lands in g as 128 / 255.
    EXPECT_NEAR(linker->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(child->ActiveSelf());
    EXPECT_FALSE(child->GetComponent<Recorder>()->Enabled());

    // The call gets through although Child is inactive and its Recorder disabled. A binding does
    // not depend on either state.
    EXPECT_TRUE(linker->onPress.Invoke());
    EXPECT_EQ(Journal().back(), "kid:hi");
}

// A control's operation may take an object of the file, named by its path; a copy of the
// hierarchy hands the copy's own object to its control.
TEST_F(SceneFileTest, ABindingPassesAnObjectOfTheFileToItsOperation) {
    // The argument is text in the file both here and for Say above. The operation decides how it
    // is read: Say keeps the text, Point looks it up as an object's path.
    auto path = testing_support::WriteTempFile("scene.json", R"({"objects": [
        {"name": "Panel", "components": [{"type": "Recorder", "label": "panel"}, {"type": "Linker",
            "onPress": {"target": "Panel", "component": "Recorder", "operation": "Point", "argument": "Panel/Popup"}}],
         "children": [{"name": "Popup"}]}
    ]})");
    ASSERT_TRUE(LoadSceneFile(world, path));
    SceneObject* panel = world.Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetComponent<Linker>()->onPress.Invoke());
    EXPECT_EQ(Journal().back(), "panel:Point Popup");

    SceneObject* copy = world.Instantiate(*panel);
    // The copy's Popup is renamed after copying, so the journal entry tells which of the two
    // objects was passed. A binding still tied to the original would report "Popup". The label
    // "panel" was copied, so it can't tell the two apart.
    copy->GetTransform().GetChild(0)->Object()->SetName("CopiedPopup");
    EXPECT_TRUE(copy->GetComponent<Linker>()->onPress.Invoke());
    EXPECT_EQ(Journal().back(), "panel:Point CopiedPopup");
}

// One broken file: body is its whole text, and error must match the logged line exactly once the
// path is put in front.
struct Refusal {
    const char* what;
    const char* body;
    const char* error;  // after "<file>: "
};

// Joins the fixture to the parameter, so each case runs with its own world and an emptied Journal.
class SceneFileRefusal : public SceneFileTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SceneFileRefusal, RefusesTheWholeFileWithOneErrorLine) {
    const Refusal& c = GetParam();
    auto path = testing_support::WriteTempFile("broken.json", c.body);
    std::size_t before = world.ObjectCount();
    // Must exist before the load, as it has to catch the error the load writes.
    LogCapture log;
    EXPECT_FALSE(LoadSceneFile(world, path));
    auto errors = log.Texts(LogLevel::Error);
    // An assertion, because errors[0] below needs an entry to read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], path + ": " + c.error);
    EXPECT_EQ(world.ObjectCount(), before) << "nothing of a refused file stays loaded";
    // A Recorder writes to the Journal when it wakes, so an empty Journal shows that no Recorder
    // of the file woke before the fault was found.
    EXPECT_TRUE(Journal().empty()) << "nothing of a refused file runs";
}

// One object, not a whole file: it has to be placed inside an "objects" list before it can be
// loaded.
const std::string kGood = R"({"name": "Good", "components": [{"type": "Recorder", "label": "good"}]})";

// A message names the object's path, then the component and field or the key, then the reason;
// "(file)" stands in for the path when the text itself can't be read. An object without a name
// goes by its template's name. List indices count from 0, so "objects[1]" is the second entry. The
// numbers are picked by where they fail: 1e400 overflows a double and stops the parser, while 1e39
// fits a double but not a float and is refused at its field. The unfinished text is 13 characters
// long, so its end is column 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileRefusal,
    ::testing::Values(
        Refusal{"misspelt field",
                R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "lable": "x"}]}]}]})",
                "A/B: Recorder.lable: unknown field"},
        Refusal{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Recordr"}]}]})",
                "A: Recordr: unknown component \"Recordr\""},
        Refusal{"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "count": "three"}]}]})",
                "A: Linker.count: expected an integer, found a text"},
        Refusal{"wrong type in list", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "objects": ["A", 4]}]}]})",
                "A: Linker.objects[1]: expected a reference (a path or \"#id\"), found an integer"},
        Refusal{"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "object": "A/Nope"}]}]})",
                "A: Linker.object: no object \"A/Nope\" in this file"},
        Refusal{"reference to missing component",
                R"({"objects": [{"name": "A", "components": [{"type": "Linker", "recorder": "A"}]}]})",
                "A: Linker.recorder: \"A\": it has no Recorder"},
        Refusal{"binding to unknown operation",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Linker",
                    "onPress": {"target": "A", "component": "Recorder", "operation": "Shout"}}]}]})",
                "A: Linker.onPress: Recorder has no operation \"Shout\""},
        Refusal{"binding argument of the wrong type",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Linker",
                    "onPress": {"target": "A", "component": "Recorder", "operation": "Say", "argument": 3}}]}]})",
                "A: Linker.onPress: this operation takes a text"},
        Refusal{"binding argument naming no object",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Linker",
                    "onPress": {"target": "A", "component": "Recorder", "operation": "Point", "argument": "A/Nope"}}]}]})",
                "A: Linker.onPress: no object \"A/Nope\" in this file"},
        Refusal{"binding argument not a path",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Linker",
                    "onPress": {"target": "A", "component": "Recorder", "operation": "Point", "argument": 2}}]}]})",
                "A: Linker.onPress: this operation takes an object"},
        Refusal{"unknown object key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})", "A: postion: unknown key"},
        Refusal{"bad vector", R"({"objects": [{"name": "A", "position": [0, 0]}]})",
                "A: position: expected a vector of 3 numbers, found a list"},
        Refusal{"unknown layer", R"({"objects": [{"name": "A", "layer": "Nowhere"}]})",
                "A: layer: no layer is named \"Nowhere\""},
        Refusal{"not json", "{\"objects\": [", "(file): not valid JSON at line 1, column 14: syntax error while parsing "
                                                "value - unexpected end of input; expected '[', '{', or a literal"},
        Refusal{"a number too large for a double", "{\"objects\": [{\"name\": \"A\",\n  \"position\": [1e400, 0, 0]}]}",
                "(file): not valid JSON at line 2, column 20: number overflow parsing '1e400'"},
        Refusal{"missing template", R"({"objects": [{"template": "NoSuchTemplate"}]})",
                "NoSuchTemplate: template: no template \"NoSuchTemplate\" (" BOBBIN_DEFAULT_ASSETS
                "/resources/NoSuchTemplate.json)"},
        Refusal{"huge uniform scale", R"({"objects": [{"name": "A", "scale": 1e308}]})",
                "A: scale: expected numbers from -1000000 to 1000000"},
        Refusal{"huge scale vector", R"({"objects": [{"name": "A", "scale": [1, 2000000, 1]}]})",
                "A: scale: expected numbers from -1000000 to 1000000"},
        Refusal{"far position", R"({"objects": [{"name": "A", "children": [{"name": "B", "position": [0, 0, -1.5e6]}]}]})",
                "A/B: position: expected numbers from -1000000 to 1000000"},
        Refusal{"position past a float", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
                "A: position: expected a vector of finite numbers"},
        Refusal{"number field past a float",
                R"({"objects": [{"name": "A", "components": [{"type": "Linker", "speed": 1e39}]}]})",
                "A: Linker.speed: expected a finite number"},
        // Names and keys are told as the file writes them, so the error stays one line.
        Refusal{"line break in a field name",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "lab\rel": "x"}]}]})",
                "A: Recorder.lab\\rel: unknown field"},
        Refusal{"control characters in an object name",
                R"({"objects": [{"name": "A\n\u001b[2J", "postion": [0, 0, 0]}]})",
                "A\\n\\u001b[2J: postion: unknown key"}),
    testing_support::NamedByWhat());

// Objects nested `depth` deep, named N1/N2/...; the innermost holds a Recorder.
std::string NestedScene(int depth) {
    std::string text = R"({"objects": [)";
    // Leaves two brackets open per outer object, its own brace and its "children" list, which the
    // second loop closes with "]}". For depth 2 the text opens N1, holds N2 complete, then closes
    // N1 and finally the document.
    for (int i = 1; i < depth; ++i) text += R"({"name": "N)" + std::to_string(i) + R"(", "children": [)";
    text += R"({"name": "N)" + std::to_string(depth) + R"(", "components": [{"type": "Recorder", "label": "deep"}]})";
    for (int i = 1; i < depth; ++i) text += "]}";
    return text + "]}";
}

// The path of the object at the given level, which works because NestedScene puts one child in
// each outer object: NestedPath(3) is "N1/N2/N3". The depth must be at least 1.
std::string NestedPath(int depth) {
    std::string path = "N1";
    for (int i = 2; i <= depth; ++i) path += "/N" + std::to_string(i);
    return path;
}

TEST_F(SceneFileTest, ObjectsNestedPastTheDeepestLevelAreRefusedWhole) {
    // 64 levels is the deepest scene accepted, so this pins the limit from below and the loop pins
    // it from above.
    ASSERT_TRUE(LoadSceneFile(world, testing_support::WriteTempFile("deep64.json", NestedScene(64))));
    EXPECT_NE(world.Find(NestedPath(64)), nullptr);

    // Past 64 objects the loader says where; past the JSON reader's bound (two brackets an
    // object) the reader does, before anything is built.
    for (int depth : {65, 5000}) {
        auto path = testing_support::WriteTempFile("deep.json", NestedScene(depth));
        // A separate world, since the one of the fixture already holds the 64 objects loaded above
        // and could not show a count of 0.
        World fresh;
        LogCapture log;
        EXPECT_FALSE(LoadSceneFile(fresh, path)) << depth;
        // At depth 65 the blame falls on N64, whose "children" key would open the level too many.
        // At depth 5000 the document opens 2 brackets and each outer object 2 more, so N1 to N511
        // bring the count to 1024 and the brace of N512 is the one too many. Before it stand 13
        // characters of opening and 511 objects of 27 characters plus the digits of their number
        // (1425 in all): 13 + 13797 + 1425 = 15235, which puts that brace at column 15236.
        const std::string why = depth == 65 ? NestedPath(64) + ": children: objects nest deeper than 64 levels"
                                            : "(file): not valid JSON at line 1, column 15236: arrays and objects "
                                              "nested more than 1024 deep";
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{path + ": " + why});
        EXPECT_EQ(fresh.ObjectCount(), 0u);
    }
}

TEST_F(SceneFileTest, ATemplateCopyCountsItsOwnDepth) {
    // A template three deep placed 62 deep would reach 64 + 1.
    auto dir = testing_support::MakeTempDir();
    std::filesystem::create_directories(dir + "/resources");
    std::ofstream(dir + "/resources/Stack.json") << R"({"objects": [
        {"name": "Stack", "children": [{"name": "Middle", "children": [{"name": "Top"}]}]}]})";
    // Makes "Stack" resolve to the file just written under dir, for as long as this object lives.
    testing_support::ScopedAssetsRoot assets(dir);
    auto placed = [](int depth) {
        std::string text = NestedScene(depth);
        // Has to repeat the innermost object exactly as NestedScene writes it. If the two texts
        // drift apart, find returns npos and replace throws.
        const std::string leaf = R"({"name": "N)" + std::to_string(depth) + R"(", "components": [{"type": "Recorder", "label": "deep"}]})";
        return text.replace(text.find(leaf), leaf.size(), R"({"template": "Stack"})");
    };
    // Stack takes the place of the innermost object. With 62 it sits at level 62, Middle at 63 and
    // Top at 64, which just fits; with 63, Top would be at level 65.
    auto fits = testing_support::WriteTempFile("fits.json", placed(62));
    auto deep = testing_support::WriteTempFile("deep.json", placed(63));
    const bool loaded = LoadSceneFile(world, fits);
    World fresh;
    // Created after the good load, so the list compared below holds errors of the refused file
    // alone.
    LogCapture log;
    const bool refused = !LoadSceneFile(fresh, deep);
    EXPECT_TRUE(loaded);
    EXPECT_NE(world.Find(NestedPath(61) + "/Stack/Middle/Top"), nullptr);
    EXPECT_TRUE(refused);
    // The message names the root of the copy, Stack under N62, and not Middle, whose child is the
    // one too deep.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{deep + ": " + NestedPath(62) +
                                                                   "/Stack: children: objects nest deeper than 64 levels"});
    // Looks for the file's own root instead of a count of 0, since a template built along the way
    // counts among its world's objects, as the test with Hundred shows.
    EXPECT_EQ(fresh.Find("N1"), nullptr);
}

// One root holding `children` objects: 1 + children in all.
nlohmann::json Crowd(int children) {
    nlohmann::json root = {{"name", "Crowd"}, {"children", nlohmann::json::array()}};
    // The children share the name "C", which the loader accepts: siblings need not have different
    // names.
    for (int i = 0; i < children; ++i) root["children"].push_back({{"name", "C"}});
    return {{"objects", {root}}};
}

TEST_F(SceneFileTest, AFileOfMoreObjectsThanTheLimitIsRefusedBeforeAnyIsMade) {
    // With the root, this makes exactly the limit of 20000 objects, which is still accepted.
    EXPECT_TRUE(LoadDocumentAsTemplates(world, Crowd(kMostObjectsInAFile - 1), "full.json").Ok());
    // One object over the limit (20001 with the root), and then ten times the limit.
    for (int children : {kMostObjectsInAFile, 200000 - 1}) {
        World fresh;
        // The document is already parsed, so the last argument is just the name that errors begin
        // with; no such file is written here.
        const FileLoadResult result = LoadDocumentAsTemplates(fresh, Crowd(children), "crowd.json");
        EXPECT_EQ(result.error, "crowd.json: (file): objects: " + std::to_string(children + 1) +
                                    " objects, more than the 20000 a file may make (a template copy counts all of its objects)");
        EXPECT_EQ(fresh.ObjectCount(), 0u) << "counted before building";
    }
}

TEST_F(SceneFileTest, ATemplateCopyCountsAllOfItsObjectsTowardsTheLimit) {
    auto dir = testing_support::MakeTempDir();
    std::filesystem::create_directories(dir + "/resources");
    // 99 children and their root: a template of 100 objects.
    std::ofstream(dir + "/resources/Hundred.json") << Crowd(99).dump();
    testing_support::ScopedAssetsRoot assets(dir);
    // Builds a scene of count copies of Hundred, either at the top level or under one extra
    // object, Holder.
    auto copies = [](int count, bool nested) {
        nlohmann::json objects = nlohmann::json::array();
        for (int i = 0; i < count; ++i) objects.push_back({{"template", "Hundred"}});
        if (nested) return nlohmann::json{{"objects", {{{"name", "Holder"}, {"children", objects}}}}};
        return nlohmann::json{{"objects", objects}};
    };
    // 200 copies of 100 objects come to exactly 20000. The template's own 100 are not charged to
    // the file, or this would be refused.
    EXPECT_TRUE(LoadDocumentAsTemplates(world, copies(200, false), "fits.json").Ok());
    EXPECT_EQ(world.ObjectCount(), 100u + 200u * 100u) << "the template and its 200 copies";

    World fresh;
    // Holder adds a single object to the same 200 copies: 1 + 20000 = 20001.
    const FileLoadResult nested = LoadDocumentAsTemplates(fresh, copies(200, true), "nested.json");
    EXPECT_EQ(nested.error, "nested.json: (file): objects: 20001 objects, more than the 20000 a file may make "
                            "(a template copy counts all of its objects)");
    EXPECT_EQ(fresh.ObjectCount(), 100u) << "only the template itself was built, no copy of it";
}

// The limit holds for a template's file as well. The error chains both places: the scene and the
// copy in it, then the template's file with its own message.
TEST_F(SceneFileTest, ATemplateOfMoreObjectsThanTheLimitIsRefusedWhereACopyNamesIt) {
    auto dir = testing_support::MakeTempDir();
    std::filesystem::create_directories(dir + "/resources");
    std::ofstream(dir + "/resources/Huge.json") << Crowd(200000 - 1).dump();
    testing_support::ScopedAssetsRoot assets(dir);
    // The copy has a name of its own, so the error speaks of "Stage/Flock" and not of Huge.
    const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [{"name": "Stage", "children": [
        {"template": "Huge", "name": "Flock"}]}]})");
    EXPECT_EQ(LoadDocumentAsTemplates(world, scene, "stage.json").error,
              "stage.json: Stage/Flock: template: " + dir + "/resources/Huge.json: (file): objects: 200000 objects, "
              "more than the 20000 a file may make (a template copy counts all of its objects)");
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(SceneFileTest, AGoodObjectBeforeABadOneIsNotLoadedEither) {
    // The fault sits in the second object, a number where label takes a text, so a loader that
    // kept objects as it went would leave Good behind.
    auto path = testing_support::WriteTempFile("half.json", R"({"objects": [)" + kGood +
                                                                 R"(, {"name": "Bad", "components": [{"type": "Recorder", "label": 5}]}]})");
    LogCapture log;
    EXPECT_FALSE(LoadSceneFile(world, path));
    EXPECT_EQ(world.Find("Good"), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(SceneFileTest, TemplatesInstantiateAsDeepCopiesWithInternalReferencesRemapped) {
    auto dir = testing_support::MakeTempDir();
    std::filesystem::create_directories(dir + "/resources");
    std::ofstream(dir + "/resources/Piece.json") << R"({"objects": [
        {"name": "Piece", "position": [0, 1, 0], "components": [{"type": "Linker", "object": "Piece/Part", "recorder": "Piece/Part"}],
         "children": [{"name": "Part", "components": [{"type": "Recorder", "label": "part"}]}]}]})";
    testing_support::ScopedAssetsRoot assets(dir);

    // Lies outside the copied hierarchy and serves below as the target of a reference that copying
    // must leave alone.
    SceneObject* outside = world.CreateObject("Outside");
    SceneObject* first = Resources::Instantiate("Piece");
    SceneObject* second = Resources::Instantiate("Piece");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A copy made by code gets "(Clone)" after its name; a copy placed by a scene file goes by the
    // name given there.
    EXPECT_EQ(first->Name(), "Piece(Clone)");
    EXPECT_EQ(first->GetTransform().Position(), glm::vec3(0, 1, 0));
    auto* a = first->GetComponent<Linker>();
    auto* b = second->GetComponent<Linker>();
    // In the template this reference means the template's own Part. Each copy must point to its
    // own Part instead, so one is checked on the first copy and one on the second.
    EXPECT_EQ(a->object.Get(), first->GetTransform().GetChild(0)->Object());
    EXPECT_EQ(b->recorder.Get(), second->GetTransform().GetChild(0)->Object()->GetComponent<Recorder>());
    // Four entries for two copies: the template's own Recorder never woke, though its file was
    // loaded.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"part:Awake", "part:OnEnable", "part:Awake", "part:OnEnable"}));

    // A live copy of a live object: references inside point into the copy, outside ones stay.
    a->transform = &outside->GetTransform();
    SceneObject* third = world.Instantiate(*first);
    auto* c = third->GetComponent<Linker>();
    EXPECT_EQ(third->Name(), "Piece(Clone)(Clone)");
    EXPECT_EQ(c->object.Get(), third->GetTransform().GetChild(0)->Object());
    EXPECT_EQ(c->transform.Get(), &outside->GetTransform());
}

TEST_F(SceneFileTest, TemplateNamesCannotLeaveTheResourcesFolder) {
    // An empty path is how TemplatePath refuses a name. Refused are names that climb out with
    // "..", also after entering a subfolder, and absolute paths; a plain subfolder such as
    // "Icons/Hat" is fine.
    EXPECT_TRUE(Resources::TemplatePath("../secret").empty());
    EXPECT_TRUE(Resources::TemplatePath("/etc/passwd").empty());
    EXPECT_TRUE(Resources::TemplatePath("Icons/../../x").empty());
    EXPECT_FALSE(Resources::TemplatePath("Icons/Hat").empty());
    std::string error;
    // LoadTemplate reports a refused name by returning null and writing the reason to the string
    // passed in.
    EXPECT_EQ(Resources::LoadTemplate(world, "../x", &error), nullptr);
    EXPECT_EQ(error, "\"../x\" is not a template name");
}

}  // namespace

namespace {

TEST_F(SceneFileTest, ABindingWhoseTargetIsGoneReachesTheLiveComponentOfItsType) {
    // A manager that survives reloads destroys the copy each reload brings; the
    // reloaded scene's controls name that copy.
    auto path = testing_support::WriteTempFile("bind.json", R"({"objects": [
        {"name": "Copy", "components": [{"type": "Recorder", "label": "copy"}]},
        {"name": "Button", "components": [{"type": "Linker",
          "onPress": {"target": "Copy", "component": "Recorder", "operation": "Poke"}}]}]})");
    SceneObject* survivor = world.CreateObject("Survivor");
    // Inactive while the Recorder is added, so its label is set before the object goes live.
    survivor->SetActive(false);
    survivor->AddComponent<Recorder>()->label = "live";
    survivor->SetActive(true);
    ASSERT_TRUE(LoadSceneFile(world, path));
    // Must be gone at once, so that the binding finds its named target missing when it is invoked.
    world.DestroyImmediate(world.Find("Copy"));
    // Drops what the Recorders wrote while waking, leaving the binding's call as the one entry to
    // compare.
    Journal().clear();
    EXPECT_TRUE(world.Find("Button")->GetComponent<Linker>()->onPress.Invoke());
    // The binding still knows the component type, Recorder, and falls back to the survivor's,
    // which no file ever named.
    EXPECT_EQ(Journal(), std::vector<std::string>{"live:Poke"});
}

TEST_F(SceneFileTest, OverridesSetFieldsAndTransformsOfOneCopyByTheTemplatesNames) {
    auto dir = testing_support::MakeTempDir();
    std::filesystem::create_directories(dir + "/resources");
    std::ofstream(dir + "/resources/Part.json") << R"({"objects": [
        {"name": "Part", "components": [{"type": "Recorder", "label": "plain"}], "children": [{"name": "Tip"}]}]})";
    testing_support::ScopedAssetsRoot assets(dir);
    // An override key reads as a path below the copy's root, then component and field; without a
    // path it means the root itself. "Transform.name" renames the object. Both keys for the child
    // say "Tip", although one of them renames it, since keys follow the template's names.
    auto path = testing_support::WriteTempFile("level.json", R"({"objects": [
        {"template": "Part", "name": "Blue", "override": {"Recorder.label": "blue",
          "Tip/Transform.name": "Blue_Tip", "Tip/Transform.position": [0, 0, 3]}},
        {"template": "Part", "name": "Red"}]})");
    ASSERT_TRUE(LoadSceneFile(world, path));
    EXPECT_EQ(world.Find("Blue")->GetComponent<Recorder>()->label, "blue");
    EXPECT_EQ(world.Find("Red")->GetComponent<Recorder>()->label, "plain") << "one copy's override is its own";
    // Found under its new name and, below, at its new position, so both overrides reached the same
    // object.
    SceneObject* tip = world.Find("Blue/Blue_Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetTransform().LocalPosition(), glm::vec3(0, 0, 3));
    EXPECT_NE(world.Find("Red/Tip"), nullptr);
}

TEST_F(SceneFileTest, ACopyCarriesComponentsAndChildrenOfItsOwn) {
    auto dir = testing_support::MakeTempDir();
    std::filesystem::create_directories(dir + "/resources");
    std::ofstream(dir + "/resources/Part.json") << R"({"objects": [
        {"name": "Part", "components": [{"type": "Recorder", "label": "plain"}], "children": [{"name": "Tip"}]}]})";
    testing_support::ScopedAssetsRoot assets(dir);
    // References in added components use the scene's names: "Blue/Flag" starts at the copy's name,
    // not at Part, and leads to a child that the scene itself adds.
    auto good = testing_support::WriteTempFile("level.json", R"({"objects": [
        {"template": "Part", "name": "Blue",
         "components": [{"type": "Linker", "object": "Blue/Flag", "count": 3}],
         "children": [{"name": "Flag", "position": [0, 1, 0]}]},
        {"template": "Part", "name": "Red"}]})");
    auto bad = testing_support::WriteTempFile("broken.json", R"({"objects": [
        {"template": "Part", "name": "Blue", "components": [{"type": "Linker", "count": "three"}]}]})");
    const bool loaded = LoadSceneFile(world, good);
    // Loaded into the same world, where the good Blue already stands. The checks below therefore
    // also show that refusing this file left the earlier objects as they were.
    const bool refused = !LoadSceneFile(world, bad);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(refused);
    SceneObject* blue = world.Find("Blue");
    ASSERT_NE(blue, nullptr);
    auto* linker = blue->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->count, 3);
    EXPECT_EQ(linker->object.Get(), world.Find("Blue/Flag"));
    EXPECT_NE(world.Find("Blue/Tip"), nullptr) << "the template's own children stay";
    EXPECT_EQ(world.Find("Red")->GetComponent<Linker>(), nullptr) << "one copy's additions are its own";
    EXPECT_EQ(world.Find("Red/Flag"), nullptr);
}

}  // namespace
