// The id counter and the queue of released GPU resources.
#include "engine/render/RenderResource.h"

namespace engine {

namespace {
std::uint64_t g_nextId = 1;
std::vector<RenderResource::Released>& ReleasedQueue() {
    static std::vector<RenderResource::Released> queue;
    return queue;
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
