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

private:
    ObjectId _id;
};

}  // namespace engine
