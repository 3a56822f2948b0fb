// GpuMeshCache: the GPU copies of the meshes the renderer draws. A mesh is
// uploaded the first time it is drawn and again only when its Version()
// changed (a rope bending, a mesh rebuilt); a copy not drawn for a while is
// freed, so meshes of destroyed objects don't pile up on the GPU. Versions are
// unique across meshes, so a new mesh that happens to get a freed mesh's
// address is still uploaded.
//
// The cache keeps the bookkeeping; a MeshUploader does the GPU work (the GL
// one in the game, a recording one in tests).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Mesh;

// A mesh's copy on the GPU.
struct GpuMesh {
    std::uint32_t vertexArray = 0;
    std::uint32_t vertexBuffer = 0;
    std::uint32_t indexBuffer = 0;
    int indexCount = 0;
};

class MeshUploader {
public:
    virtual ~MeshUploader() = default;
    // Makes the GPU objects of a new copy.
    virtual GpuMesh Create() = 0;
    // Writes the mesh's vertices and triangles into the copy (sets its indexCount).
    virtual void Upload(GpuMesh& copy, const Mesh& mesh) = 0;
    // Frees the copy's GPU objects.
    virtual void Free(GpuMesh& copy) = 0;
};

// The uploader that writes GL buffers (position, normal and colour per vertex); needs a current GL context.
std::unique_ptr<MeshUploader> MakeGlMeshUploader();

class GpuMeshCache {
public:
    explicit GpuMeshCache(std::unique_ptr<MeshUploader> uploader);
    ~GpuMeshCache();  // frees every copy
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The mesh's GPU copy for this frame, uploaded first when new or changed.
    const GpuMesh& Get(const Mesh& mesh);
    // Ends a frame: frees the copies not asked for in the last `keepFrames` frames.
    void EndFrame(int keepFrames = kKeepFrames);
    // Frees every copy.
    void Clear();

    std::size_t Count() const { return _entries.size(); }
    // Uploads since the cache was made (a check that unchanged meshes are not sent again).
    std::int64_t UploadCount() const { return _uploads; }

    // Frames a copy survives without being drawn.
    static constexpr int kKeepFrames = 120;

private:
    struct Entry {
        GpuMesh copy;
        std::uint64_t version = 0;
        std::int64_t lastUsed = 0;
    };
    std::unique_ptr<MeshUploader> _uploader;
    std::unordered_map<const Mesh*, Entry> _entries;
    std::int64_t _frame = 0;
    std::int64_t _uploads = 0;
};

}  // namespace engine
