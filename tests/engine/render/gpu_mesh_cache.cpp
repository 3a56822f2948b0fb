// GpuMeshCache: a mesh goes to the GPU once per version, changed meshes again,
// and copies nobody draws are freed.
#include "engine/render/gpu_mesh_cache.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/render/mesh.hpp"
#include "engine/render/mesh_builder.hpp"

using namespace engine;

namespace {

// Records what the cache asks of the GPU.
struct Record {
    int created = 0, uploaded = 0, freed = 0;
    // Every created copy gets a name of its own, so an equal name proves that a copy was reused.
    std::uint32_t nextName = 1;
};

// The cache owns the uploader, so the counts live in a Record outside it, where the tests can read
// them even after the cache is gone.
class RecordingUploader : public MeshUploader {
public:
    explicit RecordingUploader(Record& record) : _record(record) {}
    GpuMesh Create() override {
        ++_record.created;
        return {_record.nextName++, 0, 0, 0};
    }
    void Upload(GpuMesh& copy, const Mesh& mesh) override {
        ++_record.uploaded;
        // The index count tells which mesh was sent last, and the tests use it to recognise the
        // contents of a copy.
        copy.indexCount = static_cast<int>(mesh.Indices().size());
    }
    void Free(GpuMesh& copy) override {
        ++_record.freed;
        copy = {};
    }

private:
    Record& _record;
};

class GpuMeshCacheTest : public ::testing::Test {
protected:
    // Declared before the cache and so destroyed after it: the cache still frees its copies, and
    // counts them here, while being destroyed.
    Record record;
    GpuMeshCache cache{std::make_unique<RecordingUploader>(record)};
};

TEST_F(GpuMeshCacheTest, AnUnchangedMeshIsUploadedOnce) {
    Mesh box = MakeBox({1, 1, 1});
    const std::uint32_t name = cache.Get(box).vertexArray;
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_EQ(cache.Get(box).vertexArray, name);
        // A box has 6 faces of 2 triangles, 36 indices in all.
        EXPECT_EQ(cache.Get(box).indexCount, 36);
        cache.EndFrame();
    }
    EXPECT_EQ(record.created, 1);
    EXPECT_EQ(record.uploaded, 1);
    EXPECT_EQ(cache.UploadCount(), 1);
}

TEST_F(GpuMeshCacheTest, AChangedMeshIsUploadedAgainIntoTheSameCopy) {
    Mesh rope = MakeTube(0.07f, 1.5f);
    const std::uint32_t name = cache.Get(rope).vertexArray;
    // Asking for the positions to edit has to mark the mesh as changed, since the cache is not
    // told of the write in any other way.
    rope.EditPositions()[0].x += 0.1f;  // a deformer writing in place
    EXPECT_EQ(cache.Get(rope).vertexArray, name);
    EXPECT_EQ(record.uploaded, 2);
    cache.Get(rope);
    EXPECT_EQ(record.uploaded, 2) << "asked twice in a frame, sent once";
    rope.SetIndices({0, 1, 2});
    EXPECT_EQ(cache.Get(rope).indexCount, 3);
    EXPECT_EQ(record.created, 1);
}

TEST_F(GpuMeshCacheTest, CopiesNotDrawnForAWhileAreFreed) {
    Mesh kept = MakeBox({1, 1, 1});
    Mesh dropped = MakeBox({2, 2, 2});
    cache.Get(kept);
    cache.Get(dropped);
    for (int frame = 0; frame < 5; ++frame) {
        cache.Get(kept);
        // Copies may go unused for 3 frames here. The kept mesh is asked for in each frame, the
        // dropped one only before the first, so it runs out within the five.
        cache.EndFrame(3);
    }
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(record.freed, 1);
    cache.Get(dropped);
    // The three are the kept box, the dropped one and its second copy.
    EXPECT_EQ(record.created, 3) << "drawn again after being freed: a new copy";
}

TEST_F(GpuMeshCacheTest, ANewMeshAtAFreedMeshsAddressIsUploaded) {
    // The same storage holds a box, then (after the box is gone) a quad: the cache
    // must not take the quad for the box it already sent.
    std::optional<Mesh> slot;
    slot.emplace(MakeBox({1, 1, 1}));
    const Mesh* address = &*slot;
    EXPECT_EQ(cache.Get(*slot).indexCount, 36);
    slot.reset();
    slot.emplace(MakeQuad({1, 1}));
    // If the address differed, the test would prove nothing, as the cache could tell the meshes
    // apart by address alone.
    ASSERT_EQ(&*slot, address);
    EXPECT_EQ(cache.Get(*slot).indexCount, 6) << "a quad, not the old box";
    // The quad must therefore carry a version other than the box's, even though neither was
    // edited.
    EXPECT_EQ(record.uploaded, 2);
}

TEST_F(GpuMeshCacheTest, ClearingAndDestroyingFreeEveryCopy) {
    Mesh a = MakeBox({1, 1, 1}), b = MakeQuad({1, 1});
    // Outside the inner block, so it outlives the cache and can be read after the cache's
    // destructor has run.
    Record local;
    {
        GpuMeshCache scoped(std::make_unique<RecordingUploader>(local));
        scoped.Get(a);
        scoped.Get(b);
        EXPECT_EQ(local.freed, 0);
        scoped.Clear();
        EXPECT_EQ(local.freed, 2);
        EXPECT_EQ(scoped.Count(), 0u);
        // Cleared caches stay usable: this makes a new copy, which the destructor then frees as
        // the third.
        scoped.Get(a);
    }
    EXPECT_EQ(local.freed, 3) << "the copy left is freed with the cache";
}

}  // namespace
