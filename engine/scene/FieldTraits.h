// How each kind of template field is read from JSON, copied during instancing (references inside
// the copied tree re-pointed) and written back. Specialise FieldTraits<V> for new field kinds.
// Pulls in the JSON library: include from .cpp files only.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

class GameObject;

// What a field reader needs besides the value: where it is (for messages) and how to resolve
// references once the whole tree exists.
struct FieldReadContext {
    std::string file;             // the template file, for messages
    std::string jsonPath;         // JSON path of the value being read, e.g. /children/2/components/0/speed
    GameObject* owner = nullptr;  // the object whose component is being read
    std::vector<std::string>* problems = nullptr;
    // Configuration tables pass over record members that match no field, and null members (the
    // field keeps its default); templates report the first and read null as a value.
    bool skipUnknownAndNullMembers = false;

    // Reports a problem with the value at jsonPath.
    void Problem(const std::string& what);
    // Reports a value of another kind than the field's: "expected <kind>, got <value>". Out of
    // line: GCC 12 warns falsely (-Warray-bounds) about the string concatenation when inlined.
    void WrongKind(const char* expected, const nlohmann::json& got);
    // Resolves `{"ref": path, "component": type}` after the tree is built; `assign` receives the
    // found object (a GameObject, or the named component on it) or null, and answers whether it
    // fits the field (so that the resolver can report a mismatch or pick a fitting component).
    std::function<void(const std::string& path, const std::string& component, GameObject* owner,
                       std::string jsonPath, std::function<bool(Object*)> assign)>
        deferRef;
};

bool RegisterEnum(std::type_index type, const char* name, std::vector<std::pair<std::string, int>> values);
const EnumInfo* FindEnum(std::type_index type);

template <typename V, typename Enable = void>
struct FieldTraits;

template <typename V>
struct PlainFieldTraits {
    static void Copy(V& dst, const V& src, const RefRemap&) { dst = src; }
};

namespace detail {
// Whether `j` is an integer in [min, max]: a value outside the field's type is refused rather
// than wrapped.
inline bool IntegerIn(const nlohmann::json& j, std::int64_t min, std::uint64_t max) {
    if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= max;
    if (!j.is_number_integer()) return false;
    std::int64_t v = j.get<std::int64_t>();
    return v >= min && (v < 0 || static_cast<std::uint64_t>(v) <= max);
}
template <typename I>
bool IntegerFits(const nlohmann::json& j) {
    return IntegerIn(j, std::numeric_limits<I>::min(), std::numeric_limits<I>::max());
}
}  // namespace detail

#define ENGINE_SIMPLE_FIELD(Type, Name, Check)                                        \
    template <>                                                                       \
    struct FieldTraits<Type> : PlainFieldTraits<Type> {                               \
        static const char* TypeName() { return Name; }                                \
        static bool Read(Type& out, const nlohmann::json& j, FieldReadContext& ctx) { \
            if (!(Check)) {                                                           \
                ctx.WrongKind(Name, j);                                               \
                return false;                                                         \
            }                                                                         \
            out = j.get<Type>();                                                      \
            return true;                                                              \
        }                                                                             \
        static nlohmann::json Write(const Type& v) { return v; }                      \
    };

ENGINE_SIMPLE_FIELD(bool, "bool", j.is_boolean())
ENGINE_SIMPLE_FIELD(int, "int", detail::IntegerFits<int>(j))
ENGINE_SIMPLE_FIELD(std::uint32_t, "uint", detail::IntegerFits<std::uint32_t>(j))
ENGINE_SIMPLE_FIELD(std::int64_t, "long", detail::IntegerFits<std::int64_t>(j))
ENGINE_SIMPLE_FIELD(std::uint64_t, "ulong", detail::IntegerFits<std::uint64_t>(j))
ENGINE_SIMPLE_FIELD(float, "float", j.is_number())
ENGINE_SIMPLE_FIELD(double, "double", j.is_number())
ENGINE_SIMPLE_FIELD(std::string, "string", j.is_string())
#undef ENGINE_SIMPLE_FIELD

namespace detail {
// "array of <element>". Out of line: GCC 12 warns falsely (-Warray-bounds) about the concatenation
// when it is inlined into every field registration.
std::string ArrayTypeName(const char* element);
bool ReadFloats(const nlohmann::json& j, float* out, int n, const char* const* names, FieldReadContext& ctx,
                const char* typeName);
}  // namespace detail

// Vectors and colours: [x, y, z] or {"x":..,"y":..,"z":..}; colours also {"r","g","b","a"} or "#rrggbb[aa]".
template <>
struct FieldTraits<glm::vec2> : PlainFieldTraits<glm::vec2> {
    static const char* TypeName() { return "Vector2"; }
    static bool Read(glm::vec2& out, const nlohmann::json& j, FieldReadContext& ctx);
    static nlohmann::json Write(const glm::vec2& v) { return {v.x, v.y}; }
};
template <>
struct FieldTraits<glm::vec3> : PlainFieldTraits<glm::vec3> {
    static const char* TypeName() { return "Vector3"; }
    static bool Read(glm::vec3& out, const nlohmann::json& j, FieldReadContext& ctx);
    static nlohmann::json Write(const glm::vec3& v) { return {v.x, v.y, v.z}; }
};
template <>
struct FieldTraits<glm::vec4> : PlainFieldTraits<glm::vec4> {
    static const char* TypeName() { return "Color"; }
    static bool Read(glm::vec4& out, const nlohmann::json& j, FieldReadContext& ctx);
    static nlohmann::json Write(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};
// Rotations are written as Euler degrees [x, y, z] (or a quaternion {"x","y","z","w"}).
template <>
struct FieldTraits<glm::quat> : PlainFieldTraits<glm::quat> {
    static const char* TypeName() { return "Quaternion"; }
    static bool Read(glm::quat& out, const nlohmann::json& j, FieldReadContext& ctx);
    static nlohmann::json Write(const glm::quat& v) {
        return {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
    }
};

// Enumerations by name (when registered with ENGINE_ENUM) or by number.
template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainFieldTraits<E> {
    static const char* TypeName() { return "enum"; }
    static bool Read(E& out, const nlohmann::json& j, FieldReadContext& ctx) {
        int v = 0;
        if (detail::IntegerFits<int>(j)) {
            v = j.get<int>();
        } else if (const EnumInfo* info = FindEnum(typeid(E)); info && info->Parse(j, v)) {
        } else {
            ctx.Problem("unknown enumeration value " + j.dump());
            return false;
        }
        out = static_cast<E>(v);
        return true;
    }
    static nlohmann::json Write(const E& v) { return static_cast<int>(v); }
};

// References: {"ref": "path"} or {"ref": "path", "component": "Type"}, or null.
// The path is relative to the owner's object ("../Door", "Child/Grandchild", "." for itself) or,
// starting with "/", to the template's root ("/Part_1/Component/Door").
template <typename T>
struct FieldTraits<Ref<T>> {
    static const char* TypeName() { return "reference"; }
    static bool Read(Ref<T>& out, const nlohmann::json& j, FieldReadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
            ctx.Problem("expected a reference {\"ref\": \"path\"}, got " + j.dump());
            return false;
        }
        std::string component = j.value("component", std::string());
        if (!ctx.deferRef) return false;
        Ref<T>* target = &out;
        ctx.deferRef(j["ref"].get<std::string>(), component, ctx.owner, ctx.jsonPath, [target](Object* o) {
            T* t = dynamic_cast<T*>(o);
            *target = Ref<T>(t);
            return t != nullptr || o == nullptr;
        });
        return true;
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, const RefRemap& remap) {
        Object* mapped = remap.Map(src.template As<Object>().Get());
        dst = Ref<T>(dynamic_cast<T*>(mapped));
    }
    static nlohmann::json Write(const Ref<T>& v) { return v ? nlohmann::json("<ref>") : nlohmann::json(); }
};

// Arrays of any field kind.
template <typename V>
struct FieldTraits<std::vector<V>> {
    static std::string& NameStore() {
        static std::string n = detail::ArrayTypeName(FieldTraits<V>::TypeName());
        return n;
    }
    static const char* TypeName() { return NameStore().c_str(); }
    static bool Read(std::vector<V>& out, const nlohmann::json& j, FieldReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Problem("expected an array, got " + j.dump());
            return false;
        }
        // Sized first, so that deferred references keep pointing at stable elements.
        out.clear();
        out.resize(j.size());
        std::string base = ctx.jsonPath;
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.jsonPath = base + "/" + std::to_string(i);
            if constexpr (std::is_same_v<V, bool>) {
                bool b = false;
                ok = FieldTraits<bool>::Read(b, j[i], ctx) && ok;
                out[i] = b;
            } else {
                ok = FieldTraits<V>::Read(out[i], j[i], ctx) && ok;
            }
        }
        ctx.jsonPath = base;
        return ok;
    }
    static void Copy(std::vector<V>& dst, const std::vector<V>& src, const RefRemap& remap) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) {
            if constexpr (std::is_same_v<V, bool>) {
                dst[i] = src[i];
            } else {
                FieldTraits<V>::Copy(dst[i], src[i], remap);
            }
        }
    }
    static nlohmann::json Write(const std::vector<V>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldTraits<V>::Write(e));
        return a;
    }
};

// Records: structs with ENGINE_RECORD_TYPE(R) in their body, read from a JSON object field by field.
template <typename R>
concept RecordType = requires {
    { R::StaticRecord() } -> std::same_as<const RecordInfo&>;
};

namespace detail {
bool ReadRecord(void* self, const RecordInfo& info, const nlohmann::json& j, FieldReadContext& ctx);
void CopyRecord(void* dst, const void* src, const RecordInfo& info, const RefRemap& remap);
nlohmann::json WriteRecord(const void* self, const RecordInfo& info);
}  // namespace detail

template <RecordType R>
struct FieldTraits<R> {
    static const char* TypeName() { return R::StaticRecord().name.c_str(); }
    static bool Read(R& out, const nlohmann::json& j, FieldReadContext& ctx) {
        return detail::ReadRecord(&out, R::StaticRecord(), j, ctx);
    }
    static void Copy(R& dst, const R& src, const RefRemap& remap) {
        detail::CopyRecord(&dst, &src, R::StaticRecord(), remap);
    }
    static nlohmann::json Write(const R& v) { return detail::WriteRecord(&v, R::StaticRecord()); }
};

}  // namespace engine
