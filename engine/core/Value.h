// Value: the one argument a message, an animation event or an event listener carries.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {

// A 32-bit mask, kept apart from int so that handlers taking a mask only get masks.
struct Mask {
    std::uint32_t bits = 0;
    friend bool operator==(Mask, Mask) = default;
};

enum class ValueType { None, Bool, Int, Mask, Float, Vec2, Vec3, Object };

class Value {
public:
    Value() = default;
    Value(bool v) : _v(v) {}
    Value(int v) : _v(v) {}
    Value(Mask v) : _v(v) {}
    Value(float v) : _v(v) {}
    Value(glm::vec2 v) : _v(v) {}
    Value(glm::vec3 v) : _v(v) {}
    Value(Object* v) : _v(Ref<Object>(v)) {}
    template <typename T>
    Value(const Ref<T>& v) : _v(Ref<Object>(v)) {}

    ValueType Type() const { return static_cast<ValueType>(_v.index()); }
    bool IsNone() const { return Type() == ValueType::None; }

    bool AsBool() const { return Get<bool>(); }
    int AsInt() const { return Get<int>(); }
    Mask AsMask() const { return Get<Mask>(); }
    float AsFloat() const { return Get<float>(); }
    glm::vec2 AsVec2() const { return Get<glm::vec2>(); }
    glm::vec3 AsVec3() const { return Get<glm::vec3>(); }
    // The referenced object, or null (also when the value holds no reference).
    Object* AsObject() const {
        auto* r = std::get_if<Ref<Object>>(&_v);
        return r ? r->Get() : nullptr;
    }
    template <typename T>
    T* AsObjectOf() const {
        return dynamic_cast<T*>(AsObject());
    }

    std::string ToString() const;

private:
    template <typename T>
    T Get() const {
        auto* p = std::get_if<T>(&_v);
        return p ? *p : T{};
    }
    std::variant<std::monostate, bool, int, Mask, float, glm::vec2, glm::vec3, Ref<Object>> _v;
};

const char* ValueTypeName(ValueType type);

}  // namespace engine
