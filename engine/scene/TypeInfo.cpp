/*
 * Keeps the tables of component types, records and enums, and answers queries on them. Static
 * initialisers fill the tables through the accessor functions, and lookups then hand out pointers
 * to the entries. Types and records are stored as pointers to descriptions that must outlive the
 * tables, while enum descriptions are owned here. Queries on a type follow its base chain.
 */
#include "engine/scene/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <map>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

namespace {
// A static inside a function is built on first use, so registrations from other source files find
// the map ready whatever their order. std::less<> allows lookup by string_view without building a
// string.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> t;
    return t;
}
std::map<std::string, const RecordInfo*, std::less<>>& Records() {
    static std::map<std::string, const RecordInfo*, std::less<>> r;
    return r;
}
std::map<std::type_index, EnumInfo>& Enums() {
    static std::map<std::type_index, EnumInfo> e;
    return e;
}
}  // namespace

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->AllFields();
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

// The nearest class wins when a base has a field of the same name, though AllFields lists both.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const std::vector<const HandlerInfo*>& TypeInfo::FindHandlers(const std::string& handler) const {
    // Misses are cached too, as empty lists. Entries are not refreshed, so a type's handlers must
    // all be added before the first lookup. The returned reference survives later insertions,
    // because unordered_map does not move its elements when it grows.
    auto it = _handlerCache.find(handler);
    if (it != _handlerCache.end()) return it->second;
    std::vector<const HandlerInfo*> found;
    for (const TypeInfo* t = this; t; t = t->base)
        for (const HandlerInfo& h : t->handlers)
            if (h.name == handler) found.push_back(&h);
    return _handlerCache.emplace(handler, std::move(found)).first->second;
}

const FieldInfo* RecordInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

bool EnumInfo::Parse(const nlohmann::json& value, int& out) const {
    // Integers are taken without checking them against the list, so 7 passes even if no name has
    // it. On false, out is left untouched.
    if (value.is_number_integer()) {
        out = value.get<int>();
        return true;
    }
    if (!value.is_string()) return false;
    const std::string& s = value.get_ref<const std::string&>();
    for (const auto& [n, v] : values)
        if (n == s) {
            out = v;
            return true;
        }
    return false;
}

const char* EnumInfo::NameOf(int value) const {
    for (const auto& [n, v] : values)
        if (v == value) return n.c_str();
    return "";
}

void TypeRegistry::Register(const TypeInfo* type) {
    auto [it, added] = Types().emplace(type->name, type);
    // The first registration stays in the table; repeating it with the same pointer is silent.
    if (!added && it->second != type) Log::ErrorF("TypeRegistry", "type {} registered twice", type->name);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Types()) out.push_back(t);
    return out;
}

void TypeRegistry::RegisterRecord(const RecordInfo* record) {
    Records().emplace(record->name, record);
}

const RecordInfo* TypeRegistry::FindRecord(std::string_view name) {
    auto it = Records().find(name);
    return it == Records().end() ? nullptr : it->second;
}

bool RegisterEnum(std::type_index type, const char* name, std::vector<std::pair<std::string, int>> values) {
    EnumInfo info;
    info.name = name;
    info.values = std::move(values);
    // Registering an enum again replaces its entry in place, so pointers from FindEnum stay valid
    // but show the new values.
    Enums()[type] = std::move(info);
    return true;
}

const EnumInfo* FindEnum(std::type_index type) {
    auto it = Enums().find(type);
    return it == Enums().end() ? nullptr : &it->second;
}

}  // namespace engine
