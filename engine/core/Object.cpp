#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Slot 0 is never used, so a default ObjectId never resolves.
struct SlotTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeList;
    std::uint32_t live = 0;
};
// Made on first use and never destroyed (objects held by other statics die at exit in no fixed
// order with it). A plain pointer test instead of a guarded static: Find is on the hot path of
// every reference read. Objects are made on the main thread only.
SlotTable* g_table = nullptr;
SlotTable& Table() {
    if (!g_table) [[unlikely]]
        g_table = new SlotTable();
    return *g_table;
}
}  // namespace

Object::Object() {
    SlotTable& t = Table();
    std::uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    _id = ObjectId{index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = t.slots[_id.index];
    s.object = nullptr;
    ++s.generation;
    t.freeList.push_back(_id.index);
    --t.live;
    ++s_destroyedCount;
}

Object* Object::Find(ObjectId id) {
    const SlotTable* t = g_table;
    if (!t || id.index == 0 || id.index >= t->slots.size()) return nullptr;
    const Slot& s = t->slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::uint64_t Object::s_destroyedCount = 0;

std::uint32_t Object::LiveCount() {
    return Table().live;
}

}  // namespace engine
