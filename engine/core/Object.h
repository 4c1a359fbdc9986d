// The base of everything a Ref<T> can point at (game objects and components), and the slot table
// that turns a reference into the live object or into null once the object is gone.
#pragma once

#include <cstdint>

namespace engine {

// An index into the slot table plus the slot's generation when the object took it. A destroyed
// object bumps its slot's generation, so every old id stops resolving.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetObjectId() const { return _id; }

    // The live object for an id, or null. Main thread only, like the objects themselves.
    static Object* Find(ObjectId id);
    // Number of live objects (for tests and leak checks).
    static std::uint32_t LiveCount();
    // How many objects have been destroyed so far: code that walks objects while handlers run
    // (message delivery) needs to look its references up again only when this has moved.
    // Inline: message delivery reads it after every handler.
    static std::uint64_t DestroyedCount() { return s_destroyedCount; }

private:
    static std::uint64_t s_destroyedCount;
    ObjectId _id;
};

}  // namespace engine
