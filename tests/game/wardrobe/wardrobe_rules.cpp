// Wardrobe data the game cannot play on is refused when the file is read, with
// one line naming the file, the object and the field: an item of a body part that
// does not exist, a skin slot with nothing to show it, a wearer missing a
// container or holding items of the wrong part or of one Id, a spawner without
// its effects, a trigger without its wearer.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/data/scene_file.hpp"
#include "game/game_setup.hpp"
#include "tests/support/param_names.hpp"

namespace {

// Feeds small wardrobe documents to the loader and compares the error text that comes back. Each
// case holds JSON object text and the error expected for it; the one parameterised test wraps that
// text into a document, loads it as templates into a world of its own, and checks the message.
// Wearer and Spawner build the longer object texts from the string constants, so a case spells out
// little more than the fields it is about. The pieces are joined as plain text, so each has to
// bring exactly the commas and brackets its neighbours leave out.
struct RuleCase {
    // Also becomes the test's name, with each character other than a letter or digit turned into
    // '_'. GoogleTest refuses duplicate names, so two texts that differ only in punctuation or
    // spacing would clash.
    std::string what;
    // One or more JSON objects separated by commas, without the enclosing array brackets, which
    // the test adds.
    std::string objects;  // the file's objects
    std::string error;    // empty: the file loads
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class WardrobeRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(WardrobeRulesTest, UnplayableWardrobeDataIsRefusedAtLoadWithOneLine) {
    // Has to come before the load, since the documents name the game's component types. It runs
    // again for each case, so registering must bear being repeated within one process.
    game::RegisterGameComponents();
    const RuleCase& c = GetParam();
    // Local to the test body, so the objects one case loads are not there for the next.
    engine::World world;
    // Malformed text makes parse throw, so a slip in a case's commas or brackets shows up as an
    // exception and not as a refusal by the wardrobe rules.
    const nlohmann::json file = nlohmann::json::parse(std::string(R"({"objects": [)") + c.objects + "]}");
    // The document is already in memory; "wardrobe.json" is the label that each expected error
    // starts with.
    const engine::FileLoadResult result = engine::LoadDocumentAsTemplates(world, file, "wardrobe.json");
    // The whole message is compared, so rewording an error in the loader means changing its case
    // here too.
    EXPECT_EQ(result.error, c.error);
}

// A wearer whose seven containers each hold one item of their part, with `containers`
// as its fields; `extra` goes into the hat container after its cap.
std::string Wearer(const std::string& containers, const std::string& extra = "") {
    // `containers` follows a comma, so it must hold at least one field: an empty string would
    // leave a trailing comma, which the parser rejects.
    std::string text = R"({"name": "Model", "components": [{"type": "PlayerClothManager", )" + containers +
                       R"(}], "children": [)";
    // Container name, item name, body part. The container names must match the "Model/..." paths
    // in kButCape and kAll, and the cases about repeated Ids count on the items "Cap" and "Robot".
    // The Capes row is built even when no field refers to it.
    const char* holders[][3] = {{"Hats", "Cap", "Hat"},      {"Faces", "Mask", "Face"}, {"Bodies", "Shirt", "Body"},
                                {"Capes", "Cloak", "Cape"},  {"Legs", "Jeans", "Legs"}, {"Feet", "Boots", "Feet"},
                                {"Specials", "Robot", "Special"}};
    for (const auto& [holder, item, part] : holders) {
        // The text ends in '[' only on the first pass; later it ends in "]}" and a comma is due.
        // The first pass adds {"name": "Hats", "children": [{"name": "Cap", ...}, leaving the
        // children array open.
        text += std::string(text.back() == '[' ? "" : ", ") + R"({"name": ")" + holder + R"(", "children": [{"name": ")" +
                item + R"(", "components": [{"type": "Cloth", "BodyPart": ")" + part + R"("}]})";
        // Added while the array is still open, right behind the cap, so `extra` has to begin with
        // its own comma.
        if (std::string(holder) == "Hats") text += extra;
        text += "]}";
    }
    // Ends without a comma, so a case can append a sibling object, as the trigger case does with
    // its Runner.
    return text + "]}";
}
// No comma at either end, so that kAll can append the cape. The line breaks inside the raw string
// are plain JSON whitespace.
const std::string kButCape = R"("_hatContainer": "Model/Hats", "_faceContainer": "Model/Faces",
    "_bodyContainer": "Model/Bodies", "_legsContainer": "Model/Legs", "_feetContainer": "Model/Feet",
    "_specialContainer": "Model/Specials")";
// Must stay below kButCape: globals in one source file are initialised in the order they are
// written.
const std::string kAll = kButCape + R"(, "_capeContainer": "Model/Capes")";
// Used as the spawner's child and, in one case, also as a root object, where the path "Spark"
// reaches the outer one and "Spawner/Spark" the inner.
const std::string kSpark = R"({"name": "Spark", "active": false, "components": [{"type": "PoolableObject"}]})";
const std::string kWear = R"({"name": "Wear", "active": false, "components": [{"type": "PoolableObject"}]})";
// A spawner with `fields`, holding a spark and a wear effect.
std::string Spawner(const std::string& fields) {
    // The Wear child is written out without a PoolableObject, unlike kWear. It still passes as
    // WearParticle, and pointing _sparkParticle at it gives the case of a spark with no pool.
    return R"({"name": "Spawner", "components": [{"type": "ClothManager", )" + fields + R"(}], "children": [)" + kSpark +
           ", " + R"({"name": "Wear", "active": false})" + "]}";
}

// Accepted cases sit beside refused ones to pin the limits. With two materials, skin slot 1 loads
// and 2 is refused, while slot 0 loads on a renderer that lists none. Wellies are found inside the
// group Brim, so the part rule reaches below a container's direct children. Ids must differ across
// the whole wearer: Crown, a hat with the Id "Robot", clashes with the item in Specials, and the
// error names the special container, not the hats.
INSTANTIATE_TEST_SUITE_P(
    Rules, WardrobeRulesTest,
    ::testing::Values(
        // ---- items
        RuleCase{"An item of a known part", R"({"name": "Top Hat", "components": [{"type": "Cloth", "BodyPart": "Hat",
                 "RemoveBodyParts": ["Special", "Face"]}]})", ""},
        RuleCase{"An item of an unknown part", R"({"name": "Top Hat", "components": [{"type": "Cloth", "BodyPart": "Head"}]})",
                 R"(wardrobe.json: Top Hat: Cloth.BodyPart: no BodyPart is named "Head")"},
        RuleCase{"An item of a part named by a number past the seven",
                 R"({"name": "Top Hat", "components": [{"type": "Cloth", "BodyPart": 7}]})",
                 "wardrobe.json: Top Hat: Cloth.BodyPart: no BodyPart has the value 7"},
        RuleCase{"An item taking off an unknown part",
                 R"({"name": "Top Hat", "components": [{"type": "Cloth", "RemoveBodyParts": ["Special", "Wig"]}]})",
                 R"(wardrobe.json: Top Hat: Cloth.RemoveBodyParts[1]: no BodyPart is named "Wig")"},
        RuleCase{"A marker asking for an unknown part",
                 R"({"name": "Marker", "components": [{"type": "ClothPosition", "RequiredBodyPart": "Tail"}]})",
                 R"(wardrobe.json: Marker: ClothPosition.RequiredBodyPart: no BodyPart is named "Tail")"},
        RuleCase{"A negative skin slot", R"({"name": "Top", "components": [{"type": "Cloth", "SkinMaterialIndex": -1}]})",
                 "wardrobe.json: Top: Cloth.SkinMaterialIndex: must be 0 or more"},
        RuleCase{"A covered body part without a renderer",
                 R"({"name": "Arms"}, {"name": "Top", "components": [{"type": "MeshRenderer"},
                    {"type": "Cloth", "BodyEntity": "Arms"}]})",
                 R"(wardrobe.json: Top: Cloth.BodyEntity: "Arms" has no renderer to take the skin from)"},
        RuleCase{"A covering item without a renderer",
                 R"({"name": "Arms", "components": [{"type": "MeshRenderer"}]},
                    {"name": "Top", "components": [{"type": "Cloth", "BodyEntity": "Arms"}]})",
                 "wardrobe.json: Top: Cloth.SkinMaterialIndex: the item has no renderer to show the skin on"},
        RuleCase{"A skin slot past the item's materials",
                 R"({"name": "Arms", "components": [{"type": "SkinnedMeshRenderer"}]},
                    {"name": "Top", "components": [{"type": "MeshRenderer", "materials": [{}, {}]},
                    {"type": "Cloth", "BodyEntity": "Arms", "SkinMaterialIndex": 2}]})",
                 "wardrobe.json: Top: Cloth.SkinMaterialIndex: the item's renderer has 2 material slots"},
        RuleCase{"A skin slot within the item's materials",
                 R"({"name": "Arms", "components": [{"type": "SkinnedMeshRenderer"}]},
                    {"name": "Top", "components": [{"type": "MeshRenderer", "materials": [{}, {}]},
                    {"type": "Cloth", "BodyEntity": "Arms", "SkinMaterialIndex": 1}]})",
                 ""},
        RuleCase{"A skin slot 0 on a renderer drawn with the default material",
                 R"({"name": "Arms", "components": [{"type": "MeshRenderer"}]},
                    {"name": "Top", "components": [{"type": "MeshRenderer"}, {"type": "Cloth", "BodyEntity": "Arms"}]})",
                 ""},
        // ---- wearers
        RuleCase{"A wearer with every container", Wearer(kAll), ""},
        RuleCase{"A wearer without capes", Wearer(kButCape), ""},
        RuleCase{"A wearer without a hat container",
                 Wearer(R"("_faceContainer": "Model/Faces", "_bodyContainer": "Model/Bodies", "_legsContainer": "Model/Legs",
                        "_feetContainer": "Model/Feet", "_specialContainer": "Model/Specials")"),
                 "wardrobe.json: Model: PlayerClothManager._hatContainer: a wearer needs a container for each body part but the cape"},
        RuleCase{"A wearer without a special container",
                 Wearer(R"("_hatContainer": "Model/Hats", "_faceContainer": "Model/Faces", "_bodyContainer": "Model/Bodies",
                        "_legsContainer": "Model/Legs", "_feetContainer": "Model/Feet")"),
                 "wardrobe.json: Model: PlayerClothManager._specialContainer: a wearer needs a container for each body part but the cape"},
        RuleCase{"A wearer with boots among its hats",
                 Wearer(kAll, R"(, {"name": "Brim", "children": [{"name": "Wellies", "components": [
                        {"type": "Cloth", "BodyPart": "Feet"}]}]})"),
                 R"(wardrobe.json: Model: PlayerClothManager._hatContainer: holds "Wellies", a Feet item)"},
        RuleCase{"A wearer with something that is no item among its hats",
                 Wearer(kAll, R"(, {"name": "Feather", "components": [{"type": "MeshRenderer"}]})"),
                 R"(wardrobe.json: Model: PlayerClothManager._hatContainer: holds "Feather", which is no item (it has no Cloth))"},
        RuleCase{"A wearer with an item held in a group", Wearer(kAll, R"(, {"name": "Brim", "children": [{"name": "Beret",
                    "components": [{"type": "Cloth"}]}]})"), ""},
        RuleCase{"A wearer with two items of one name",
                 Wearer(kAll, R"(, {"name": "Cap", "components": [{"type": "Cloth"}]})"),
                 R"(wardrobe.json: Model: PlayerClothManager._hatContainer: two items have the Id "Cap")"},
        RuleCase{"A wearer with an Id that is another item's name",
                 Wearer(kAll, R"(, {"name": "Crown", "components": [{"type": "Cloth", "Id": "Robot"}]})"),
                 R"(wardrobe.json: Model: PlayerClothManager._specialContainer: two items have the Id "Robot")"},
        // ---- the spawner and the trigger
        RuleCase{"A spawner with its effects", Spawner(R"("_sparkParticle": "Spawner/Spark", "WearParticle": "Spawner/Wear",
                    "_transparentMaterial": {"color": [1, 1, 1, 0]})"), ""},
        RuleCase{"A spawner without a spark", Spawner(R"("WearParticle": "Spawner/Wear")"),
                 "wardrobe.json: Spawner: ClothManager._sparkParticle: a cloth spawner needs a spark for its pickups"},
        RuleCase{"A spawner whose spark has no pool to go back to",
                 Spawner(R"("_sparkParticle": "Spawner/Wear", "WearParticle": "Spawner/Wear")"),
                 R"(wardrobe.json: Spawner: ClothManager._sparkParticle: "Wear" needs a PoolableObject to go back to its pool)"},
        RuleCase{"A spawner without a wear effect", Spawner(R"("_sparkParticle": "Spawner/Spark")"),
                 "wardrobe.json: Spawner: ClothManager.WearParticle: a cloth spawner needs an effect for putting items on"},
        RuleCase{"A spawner whose spark lies elsewhere",
                 kSpark + ", " + Spawner(R"("_sparkParticle": "Spark", "WearParticle": "Spawner/Wear")"),
                 R"(wardrobe.json: Spawner: ClothManager._sparkParticle: "Spark" must lie under the cloth spawner, which outlives the scene)"},
        RuleCase{"A spawner whose wear effect lies elsewhere",
                 kWear + ", " + Spawner(R"("_sparkParticle": "Spawner/Spark", "WearParticle": "Wear")"),
                 R"(wardrobe.json: Spawner: ClothManager.WearParticle: "Wear" must lie under the cloth spawner, which outlives the scene)"},
        RuleCase{"A trigger with its wearer",
                 Wearer(kAll) + R"(, {"name": "Runner", "components": [{"type": "ClothTrigger",
                    "_playerClothManager": "Model"}]})",
                 ""},
        RuleCase{"A trigger without a wearer", R"({"name": "Runner", "components": [{"type": "ClothTrigger"}]})",
                 "wardrobe.json: Runner: ClothTrigger._playerClothManager: needs the wearer whose worn items it skips"}),
    testing_support::NamedByWhat());

}  // namespace
