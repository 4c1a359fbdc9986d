// The id counter and the queue of released GPU resources.
#include "engine/render/RenderResource.h"

namespace engine {

namespace {
std::uint64_t g_nextId = 1;
// Never destroyed: resources held by other statics (shared meshes, named assets) are released
// during static destruction, in no fixed order with this queue.
std::vector<RenderResource::Released>& ReleasedQueue() {
    static auto* queue = new std::vector<RenderResource::Released>();
    return *queue;
}
}  // namespace

RenderResource::RenderResource(RenderResourceKind kind) : _resourceId(g_nextId++), _kind(kind) {}

RenderResource::~RenderResource() { ReleasedQueue().push_back({_kind, _resourceId}); }

void RenderResource::TakeReleased(std::vector<Released>& out) {
    auto& queue = ReleasedQueue();
    out.insert(out.end(), queue.begin(), queue.end());
    queue.clear();
}

}  // namespace engine
