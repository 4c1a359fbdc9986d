// The id counter and the queue of released GPU resources.
#include "engine/render/RenderResource.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Atomic: a texture made ahead on a worker takes its id there.
std::atomic<std::uint64_t> g_nextId{1};
// Never destroyed: resources held by other statics (shared meshes, named assets) are released
// during static destruction, in no fixed order with this table. With no GPU back end alive
// nothing is recorded, so a null back end does not collect ids forever.
std::vector<std::vector<RenderResource::Released>*>& ReleaseLists() {
    static auto* lists = new std::vector<std::vector<RenderResource::Released>*>();
    return *lists;
}
}  // namespace

RenderResource::RenderResource(RenderResourceKind kind) : _resourceId(g_nextId++), _kind(kind) {}

RenderResource::~RenderResource() {
    for (auto* list : ReleaseLists()) list->push_back({_kind, _resourceId});
}

void RenderResource::AddReleaseList(std::vector<Released>* list) {
    ReleaseLists().push_back(list);
}

void RenderResource::RemoveReleaseList(std::vector<Released>* list) {
    auto& lists = ReleaseLists();
    lists.erase(std::remove(lists.begin(), lists.end(), list), lists.end());
}

}  // namespace engine
