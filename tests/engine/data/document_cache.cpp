// Scene and template files are read and parsed once per process and shared by every world;
// each world still builds objects of its own. A file is read again once it is invalidated
// or is no longer the file that was read, and a refused file is refused the same way each time.
#include "engine/data/document_cache.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;
using testing_support::Recorder;

namespace {

namespace fs = std::filesystem;

// Overwrites the file in place. The temporary stream closes at the end of the statement, so the
// new size and time are on disk before the caller goes on.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A template file of one object whose Recorder carries `label`.
std::string Piece(const std::string& label) {
    // The label goes in unescaped, so it must hold no quotes or backslashes. Labels of equal
    // length give files of equal size, which the tests below rely on.
    return R"({"objects": [{"name": "Piece", "components": [{"type": "Recorder", "label": ")" + label + R"("}]}]})";
}

// Names the same template twice, so even a single load of this scene asks for Piece.json more than
// once.
const std::string kScene = R"({"objects": [{"template": "Piece", "name": "A"}, {"template": "Piece", "name": "B"}]})";

// The cache and its read counts belong to the process, not to a test. The exact counts expected
// below hold because each test works on files in a temporary folder of its own.
class DocumentCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestComponents();
        fs::create_directories(assets / "resources");
        Write(piece, Piece("first"));
        Write(scene, kScene);
        Resources::SetAssetsRoot(assets);  // put back by keepAssetsRoot
    }

    // The label the world's "Piece" template carries, or "(refused)".
    static std::string TemplateLabel(World& world) {
        SceneObject* piece = Resources::LoadTemplate(world, "Piece");
        return piece ? piece->GetComponent<Recorder>()->label : "(refused)";
    }

    // The label of a fresh world's copy of the template.
    static std::string FreshLabel() {
        // A new world has built nothing yet, so its label shows what the cache hands out now. The
        // string is returned by value and outlives the world.
        World world;
        return TemplateLabel(world);
    }

    // Members are initialised in this order: the root is kept before SetUp replaces it, and assets
    // must exist before the two paths built from it.
    testing_support::ScopedAssetsRoot keepAssetsRoot;
    const fs::path assets = testing_support::MakeTempDir();
    const fs::path piece = assets / "resources" / "Piece.json";
    const fs::path scene = assets / "scene.json";
};

TEST_F(DocumentCacheTest, WorldsShareOneReadOfATemplateAndBuildObjectsOfTheirOwn) {
    World first;
    World second;
    SceneObject* a = Resources::LoadTemplate(first, "Piece");
    SceneObject* b = Resources::LoadTemplate(second, "Piece");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(DocumentCache::ReadCount(piece), 1u);
    EXPECT_NE(a, b);
    EXPECT_EQ(&a->GetWorld(), &first);
    EXPECT_EQ(&b->GetWorld(), &second);
    a->GetComponent<Recorder>()->label = "changed in the first world";
    EXPECT_EQ(b->GetComponent<Recorder>()->label, "first") << "a world's objects are its own";
    EXPECT_EQ(FreshLabel(), "first") << "the shared document is untouched by what a world does to its objects";
}

TEST_F(DocumentCacheTest, SceneLoadsAndReloadsReadTheSceneAndItsTemplatesOnce) {
    World first;
    World second;
    for (World* world : {&first, &second})
        world->SetSceneLoader([](World& w, const std::string& path) { return LoadSceneFile(w, path); });
    ASSERT_TRUE(first.LoadMainScene(scene.string()));
    ASSERT_TRUE(second.LoadMainScene(scene.string()));
    // One load and three reloads make the count of 4 below. With the second world's load that is
    // five scene loads, yet each file is read once.
    for (int i = 0; i < 3; ++i) {
        first.ReloadMainScene();
        first.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(first.SceneLoadCount(), 4);
    ASSERT_NE(first.Find("B"), nullptr);
    ASSERT_NE(second.Find("B"), nullptr);
    EXPECT_EQ(DocumentCache::ReadCount(scene), 1u);
    EXPECT_EQ(DocumentCache::ReadCount(piece), 1u);
}

TEST_F(DocumentCacheTest, EverySpellingOfAPathIsOneFile) {
    // Goes up out of resources and back in, with a "." on the way. Comparing the document handles
    // shows that both spellings share one document, not two equal ones.
    const fs::path other = assets / "resources" / ".." / "resources" / "." / "Piece.json";
    ASSERT_TRUE(DocumentCache::Get(piece).Ok());
    ASSERT_TRUE(DocumentCache::Get(other).Ok());
    EXPECT_EQ(DocumentCache::Get(piece).document, DocumentCache::Get(other).document);
    EXPECT_EQ(DocumentCache::ReadCount(other), 1u);
}

TEST_F(DocumentCacheTest, AnInvalidatedFileIsReadAgainAndDocumentsHandedOutStayWhole) {
    // Held across the invalidation and the second read, to be compared with the first text at the
    // end.
    const DocumentLookup before = DocumentCache::Get(piece);
    ASSERT_TRUE(before.Ok());
    // Same size and the same modification time: only the invalidation says it changed.
    const auto written = fs::last_write_time(piece);
    // "again" is as long as "first", and the next line puts the old time back. Writing in place
    // matters too: a new file renamed over this one would be noticed.
    Write(piece, Piece("again"));
    fs::last_write_time(piece, written);
    EXPECT_EQ(FreshLabel(), "first");
    EXPECT_EQ(DocumentCache::ReadCount(piece), 1u);

    DocumentCache::Invalidate(piece);
    EXPECT_EQ(FreshLabel(), "again");
    EXPECT_EQ(DocumentCache::ReadCount(piece), 2u);
    EXPECT_EQ(before.document->dump(), nlohmann::json::parse(Piece("first")).dump())
        << "a document handed out never changes";

    Write(piece, Piece("third"));
    fs::last_write_time(piece, written);
    // Clear drops the documents but not the counts, so the read that follows is the third and not
    // the first.
    DocumentCache::Clear();
    EXPECT_EQ(FreshLabel(), "third");
    EXPECT_EQ(DocumentCache::ReadCount(piece), 3u);
}

TEST_F(DocumentCacheTest, AFileThatIsNoLongerTheOneReadIsReadAgain) {
    struct Change {
        const char* what;
        std::function<void(const fs::path&)> change;
        const char* label;
    };
    const auto written = fs::last_write_time(piece);
    // The order matters, since each change is measured against the one before. "longer" adds one
    // byte to "first"; "laterr" keeps those six letters and moves the time by five seconds;
    // "rename" keeps both size and time, leaving only the file itself different.
    const std::vector<Change> changes = {
        {"a different size", [](const fs::path& file) { Write(file, Piece("longer")); }, "longer"},
        {"the same size, a later time",
         [&](const fs::path& file) {
             Write(file, Piece("laterr"));
             fs::last_write_time(file, written + std::chrono::seconds(5));
         },
         "laterr"},
        {"the same size and time, a new file renamed over it",
         [&](const fs::path& file) {
             const fs::path fresh = file.string() + ".new";
             Write(fresh, Piece("rename"));
             // The time is set before the rename, which carries it along, so the new file arrives
             // with the same time as the one it replaces.
             fs::last_write_time(fresh, written + std::chrono::seconds(5));
             fs::rename(fresh, file);
         },
         "rename"},
    };
    ASSERT_EQ(FreshLabel(), "first");
    std::size_t reads = DocumentCache::ReadCount(piece);
    for (const Change& c : changes) {
        c.change(piece);
        EXPECT_EQ(FreshLabel(), c.label) << c.what;
        // The first look after a change must cost exactly one read, and the second look below must
        // cost none.
        EXPECT_EQ(DocumentCache::ReadCount(piece), ++reads) << c.what;
        EXPECT_EQ(FreshLabel(), c.label) << c.what;
        EXPECT_EQ(DocumentCache::ReadCount(piece), reads) << c.what << ": once read, the new file is shared again";
    }
}

TEST_F(DocumentCacheTest, ARefusedFileGivesTheSameErrorEachTimeAndAFixedOneLoads) {
    struct Refused {
        const char* what;
        std::string text;
        std::string error;  // after "<file>: "
    };
    // The first text is 13 characters long, so the parser meets the end of input at column 14. In
    // the second, "lable" is the unknown field.
    const std::vector<Refused> cases = {
        {"not JSON", R"({"objects": [)", "(file): not valid JSON at line 1, column 14: syntax error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"an unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "lable": "x"}]}]})",
         "A: Recorder.lable: unknown field"},
    };
    for (const Refused& c : cases) {
        const fs::path file = fs::path(testing_support::MakeTempDir()) / "level.json";
        Write(file, c.text);
        // Each attempt has its own world and log, so the second must log the same single error by
        // itself and also leave no objects behind.
        for (int attempt = 0; attempt < 2; ++attempt) {
            World world;
            LogCapture log;
            EXPECT_FALSE(LoadSceneFile(world, file)) << c.what;
            EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{file.string() + ": " + c.error}) << c.what;
            EXPECT_EQ(world.ObjectCount(), 0u) << c.what;
        }
        // No invalidation is needed here: the corrected text differs in size from either refused
        // one, so the file is read again.
        Write(file, R"({"objects": [{"name": "Fixed"}]})");
        World world;
        EXPECT_TRUE(LoadSceneFile(world, file)) << c.what;
        EXPECT_NE(world.Find("Fixed"), nullptr) << c.what;
    }
}

TEST_F(DocumentCacheTest, AMissingFileIsRefusedAndFoundOnceItIsThere) {
    // A failed lookup must not be remembered once the file appears, nor a good document served
    // once the file is removed.
    const fs::path file = assets / "later.json";
    EXPECT_EQ(DocumentCache::Get(file).error, file.string() + ": can't open the file");
    Write(file, R"({"objects": []})");
    EXPECT_TRUE(DocumentCache::Get(file).Ok());
    fs::remove(file);
    EXPECT_EQ(DocumentCache::Get(file).error, file.string() + ": can't open the file");
}

TEST_F(DocumentCacheTest, ThreadsAskingAndInvalidatingAtOnceAlwaysGetTheWholeDocument) {
    constexpr int kThreads = 4;
    const nlohmann::json expected = nlohmann::json::parse(Piece("first"));
    // Each thread counts in its own element, so the counters need no lock; they are compared only
    // after the joins.
    std::vector<int> whole(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                const DocumentLookup lookup = DocumentCache::Get(piece);
                if (lookup.Ok() && *lookup.document == expected) ++whole[t];
                // Thread t invalidates on every tenth pass, starting at pass t: thread 2 does so
                // at 2, 12, 22, 32 and 42. That makes 20 invalidations spread among the 200
                // lookups, and each lookup must still give the complete document.
                if (i % 10 == t) DocumentCache::Invalidate(piece);
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(whole, std::vector<int>(kThreads, 50));
}

}  // namespace
