/*
 * Keeps one GPU copy per mesh address and refills it when the mesh's version moves on. Get
 * creates, uploads and stamps copies with the current frame number; EndFrame, called once after a
 * frame's draws, frees those whose stamp is too old and advances the number. The GL uploader below
 * makes the buffers and packs vertices into them, so creating, filling and freeing copies need the
 * GL context current.
 */
#include "engine/render/gpu_mesh_cache.hpp"

#include <cstddef>
#include <vector>

#include "engine/render/gl_api.hpp"

#include "engine/render/mesh.hpp"

namespace engine {

GpuMeshCache::GpuMeshCache(std::unique_ptr<MeshUploader> uploader) : _uploader(std::move(uploader)) {}

GpuMeshCache::~GpuMeshCache() { Clear(); }

const GpuMesh& GpuMeshCache::Get(const Mesh& mesh) {
    auto [it, added] = _entries.try_emplace(&mesh);
    Entry& entry = it->second;
    if (added) entry.copy = _uploader->Create();
    // The added test is needed because a new entry's version of 0 describes no upload.
    if (added || entry.version != mesh.Version()) {
        _uploader->Upload(entry.copy, mesh);
        entry.version = mesh.Version();
        ++_uploads;
    }
    entry.lastUsed = _frame;
    // The reference survives later insertions into the map, but not the entry's removal by
    // EndFrame or Clear.
    return entry.copy;
}

void GpuMeshCache::EndFrame(int keepFrames) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        // With keepFrames 120, a copy last used in frame 10 stays at the end of frame 129 (119)
        // and goes at the end of frame 130 (120).
        if (_frame - it->second.lastUsed >= keepFrames) {
            _uploader->Free(it->second.copy);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    ++_frame;
}

void GpuMeshCache::Clear() {
    for (auto& [mesh, entry] : _entries) _uploader->Free(entry.copy);
    _entries.clear();
}

namespace {

// One interleaved vertex: what the lit shader reads.
struct GpuVertex {
    // Ten floats, 40 bytes: the normal starts at byte 12 and the colour at byte 24.
    float position[3];
    float normal[3];
    float color[4];
};

class GlMeshUploader : public MeshUploader {
public:
    GpuMesh Create() override {
        GpuMesh copy;
        glGenVertexArrays(1, &copy.vertexArray);
        glGenBuffers(1, &copy.vertexBuffer);
        glGenBuffers(1, &copy.indexBuffer);
        glBindVertexArray(copy.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, copy.vertexBuffer);
        // The vertex array records this binding, so it must be bound first; Upload relies on that
        // to reach the index buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, copy.indexBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
        glBindVertexArray(0);
        return copy;
    }

    void Upload(GpuMesh& copy, const Mesh& mesh) override {
        // A mesh whose indices name missing vertices would make the GPU read past the buffer.
        if (!mesh.IsValid()) {
            // Get still records the version, so an invalid mesh is not tried again until it
            // changes.
            copy.indexCount = 0;
            return;
        }
        const auto& positions = mesh.Positions();
        const auto& normals = mesh.Normals();
        const auto& colors = mesh.Colors();
        _scratch.resize(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            GpuVertex& v = _scratch[i];
            // Missing normals point up and missing colours are white, so short arrays are never
            // read past their end.
            const glm::vec3 n = i < normals.size() ? normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
            const Color c = i < colors.size() ? colors[i] : Color::White();
            v = {{positions[i].x, positions[i].y, positions[i].z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}};
        }
        glBindVertexArray(copy.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, copy.vertexBuffer);
        // A mesh that changed once is likely to change again (a bending rope): tell the driver.
        const GLenum usage = copy.indexCount > 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(GpuVertex)), _scratch.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                     mesh.Indices().data(), usage);
        glBindVertexArray(0);
        // Set last, because the usage choice above reads the previous upload's count.
        copy.indexCount = static_cast<int>(mesh.Indices().size());
    }

    void Free(GpuMesh& copy) override {
        glDeleteBuffers(1, &copy.vertexBuffer);
        glDeleteBuffers(1, &copy.indexBuffer);
        glDeleteVertexArrays(1, &copy.vertexArray);
        copy = {};
    }

private:
    std::vector<GpuVertex> _scratch;
};

}  // namespace

std::unique_ptr<MeshUploader> MakeGlMeshUploader() { return std::make_unique<GlMeshUploader>(); }

}  // namespace engine
