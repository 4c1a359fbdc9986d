// Identity shared by everything the GPU back end caches (meshes, textures, line strips): a unique
// id that is never reused, and a version that grows with every change, so a back end uploads data
// once and again only after it changed. A destroyed resource puts its id on the release list of
// every GPU back end alive, which frees its copy at the start of its next frame.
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
    // A back end's release list: ids of destroyed resources are appended to it until it is removed.
    // Main thread only.
    static void AddReleaseList(std::vector<Released>* list);
    static void RemoveReleaseList(std::vector<Released>* list);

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
