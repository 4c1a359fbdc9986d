/*
 * Turns a value or its type tag into text for people to read. Both switches go by the tag, which
 * is the index of the variant's active alternative, so the enum must keep the variant's order.
 */
#include "engine/core/Value.h"

#include <fmt/format.h>

namespace engine {

const char* ValueTypeName(ValueType type) {
    switch (type) {
        case ValueType::None:
            return "none";
        case ValueType::Bool:
            return "bool";
        case ValueType::Int:
            return "int";
        case ValueType::Mask:
            return "mask";
        case ValueType::Float:
            return "float";
        case ValueType::Vec2:
            return "vector2";
        case ValueType::Vec3:
            return "vector3";
        case ValueType::Object:
            return "object";
    }
    return "?";
}

std::string Value::ToString() const {
    switch (Type()) {
        case ValueType::None:
            return "none";
        case ValueType::Bool:
            return AsBool() ? "true" : "false";
        case ValueType::Int:
            return fmt::format("{}", AsInt());
        case ValueType::Mask:
            // Hexadecimal with its prefix: bits 10 prints as "mask 0xa".
            return fmt::format("mask {:#x}", AsMask().bits);
        case ValueType::Float:
            return fmt::format("{}", AsFloat());
        case ValueType::Vec2:
            return fmt::format("({}, {})", AsVec2().x, AsVec2().y);
        case ValueType::Vec3:
            return fmt::format("({}, {}, {})", AsVec3().x, AsVec3().y, AsVec3().z);
        case ValueType::Object:
            // A reference that gives null still has the Object type, so it prints differently from
            // a value that holds nothing.
            return AsObject() ? "object" : "null object";
    }
    return "?";
}

}  // namespace engine
