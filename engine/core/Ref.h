// Ref<T>: a weak handle to a game object or component. It reads as null once its target has been
// destroyed, so "does it still exist?" is `if (ref)`. Raw pointers never outlive the call that
// got them; fields keep Refs.
#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _id(target ? target->GetObjectId() : ObjectId{}) {}
    template <typename U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : _id(other.Id()) {}

    // The invariant that makes static_cast safe: _id was taken from a T (or is empty).
    T* Get() const { return static_cast<T*>(static_cast<Object*>(Find())); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Find() != nullptr; }
    bool IsNull() const { return Find() == nullptr; }

    ObjectId Id() const { return _id; }
    // A Ref of another type to the same target, or null when the target is not a U.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Find()));
    }
    void Reset() { _id = ObjectId{}; }

    // Equal when both name the same live target, or both read as null (a destroyed target
    // compares equal to null, as the game expects).
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return Find() == Object::Find(other.Id());
    }
    bool operator==(std::nullptr_t) const { return Find() == nullptr; }

private:
    Object* Find() const { return Object::Find(_id); }
    ObjectId _id;
};

}  // namespace engine
