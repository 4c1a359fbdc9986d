// The type registry: one table saying, for every component class, its name, base, factory,
// template fields and named message handlers. Template loading, copying, message delivery and the
// stage checker all read this table; nothing else enumerates fields.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Value.h"

// In the body of a record struct (a plain struct that templates carry); ENGINE_RECORD in its .cpp.
#define ENGINE_RECORD_TYPE(R) static const ::engine::RecordInfo& StaticRecord();

namespace engine {

class Component;
class Object;
struct FieldReadContext;

// Maps objects of a copied tree to their copies; anything outside the tree maps to itself.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual Object* Map(Object* source) const = 0;
};

// One template field. `self` is the owner: a Component* for component fields, the record itself
// for record fields (see RecordInfo).
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(void* self, const nlohmann::json& value, FieldReadContext& context)> read;
    std::function<void(void* self, const void* source, const RefRemap& remap)> copy;
    std::function<nlohmann::json(const void* self)> write;
};

// What a message handler takes. `None`: called without the value; `Any`: gets the Value whole.
enum class HandlerParam { None, Bool, Int, Mask, Float, Vec2, Vec3, Object, Any };

struct HandlerInfo {
    std::string name;
    HandlerParam param = HandlerParam::None;
    // Calls the handler when `value` fits its parameter and answers true; answers false otherwise.
    std::function<bool(Component& self, const Value& value)> invoke;
};

// Which per-frame hooks a class overrides, so that the loop calls only those.
enum UpdateHook : unsigned { HookFixedUpdate = 1, HookUpdate = 2, HookLateUpdate = 4 };

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<Component*()> factory;  // empty for abstract classes
    std::vector<FieldInfo> fields;        // this class's own fields; AllFields adds the bases'
    std::vector<HandlerInfo> handlers;    // this class's own handlers
    unsigned updateHooks = 0;
    int executionOrder = 0;  // lower runs first within each update kind (the camera runs late)

    bool IsA(const TypeInfo& other) const;
    // Fields of the bases first, then this class's.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view field) const;
    // Handlers of this name on this class and its bases (most derived first).
    const std::vector<const HandlerInfo*>& FindHandlers(const std::string& handler) const;

private:
    mutable std::unordered_map<std::string, std::vector<const HandlerInfo*>> _handlerCache;
};

// A plain struct that templates carry as a field value (a comic page, an item list entry).
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view field) const;
};

// Enumerations are written in templates by name or by number.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    bool Parse(const nlohmann::json& value, int& out) const;
    const char* NameOf(int value) const;
};

namespace TypeRegistry {
void Register(const TypeInfo* type);
const TypeInfo* Find(std::string_view name);
std::vector<const TypeInfo*> All();
void RegisterRecord(const RecordInfo* record);
const RecordInfo* FindRecord(std::string_view name);
}  // namespace TypeRegistry

}  // namespace engine
