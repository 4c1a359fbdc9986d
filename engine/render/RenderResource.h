// Identity shared by everything the GPU back end caches (meshes, textures, line strips): a unique
// id that is never reused, and a version that grows with every change, so a back end uploads data
// once and again only after it changed. Destroyed resources queue their id for the back end to
// free its copy at the start of the next frame.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

enum class RenderResourceKind : std::uint8_t { Mesh, Texture, LineStrip };

class RenderResource {
public:
    RenderResource(const RenderResource&) = delete;
    RenderResource& operator=(const RenderResource&) = delete;

    std::uint64_t GetResourceId() const { return _resourceId; }
    std::uint32_t GetVersion() const { return _version; }
    RenderResourceKind GetResourceKind() const { return _kind; }

    struct Released {
        RenderResourceKind kind;
        std::uint64_t id;
    };
    // Moves the ids released since the last call into `out` (main thread only).
    static void TakeReleased(std::vector<Released>& out);

protected:
    explicit RenderResource(RenderResourceKind kind);
    ~RenderResource();
    void MarkChanged() { ++_version; }

private:
    std::uint64_t _resourceId;
    std::uint32_t _version = 1;
    RenderResourceKind _kind;
};

}  // namespace engine
