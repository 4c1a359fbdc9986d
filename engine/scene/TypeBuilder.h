// Registration next to the class. In the .cpp of a component class:
//
//   ENGINE_REGISTER(Door, engine::Behaviour) {
//       type.Field("speed", &Door::speed);
//       type.Handler("ButtonMachineryOpen", &Door::Open);   // void Open() / Open(int) / Open(const
//       Value&)...
//   }
//
// and ENGINE_COMPONENT(Door) in the class body. Records (plain structs carried by templates) use
// ENGINE_RECORD(ComicData) { type.Field("name", &ComicData::name); } and enums
// ENGINE_ENUM(EBallType, {{"None", 0}, {"Wood", 1}}). This header pulls in the JSON library: include
// it from .cpp files only.
#pragma once

#include <nlohmann/json.hpp>

#include <type_traits>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

namespace detail {
// Hidden: every library makes its own copy anyway, and so the type information of the lambdas
// below stays inside the library instead of costing a symbol lookup each at every start.
template <typename Owner, typename V>
[[gnu::visibility("hidden")]] FieldInfo MakeField(std::string name, V Owner::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldTraits<V>::TypeName();
    // A component arrives as a Component* turned into void*, so the cast goes back through
    // Component* before going down to Owner. Casting void* straight to Owner would skip the
    // address adjustment that a class with several bases may need.
    auto owner = [](void* self) -> Owner* {
        if constexpr (std::is_base_of_v<Component, Owner>)
            return static_cast<Owner*>(static_cast<Component*>(self));
        else
            return static_cast<Owner*>(self);
    };
    auto ownerConst = [](const void* self) -> const Owner* {
        if constexpr (std::is_base_of_v<Component, Owner>)
            return static_cast<const Owner*>(static_cast<const Component*>(self));
        else
            return static_cast<const Owner*>(self);
    };
    f.read = [member, owner](void* self, const nlohmann::json& j, FieldReadContext& ctx) {
        return FieldTraits<V>::Read(owner(self)->*member, j, ctx);
    };
    f.copy = [member, owner, ownerConst](void* self, const void* source, const RefRemap& remap) {
        FieldTraits<V>::Copy(owner(self)->*member, ownerConst(source)->*member, remap);
    };
    f.write = [member, ownerConst](const void* self) {
        return FieldTraits<V>::Write(ownerConst(self)->*member);
    };
    return f;
}

// Picks the tag at compile time after dropping const and references, so const Value& gives Any.
// The match is exact: a double parameter stops the build instead of being converted. The assert
// tests sizeof(T) because its condition must depend on T to fail only when that branch is chosen.
template <typename T>
HandlerParam ParamOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return HandlerParam::Bool;
    else if constexpr (std::is_same_v<U, int>)
        return HandlerParam::Int;
    else if constexpr (std::is_same_v<U, Mask>)
        return HandlerParam::Mask;
    else if constexpr (std::is_same_v<U, float>)
        return HandlerParam::Float;
    else if constexpr (std::is_same_v<U, glm::vec2>)
        return HandlerParam::Vec2;
    else if constexpr (std::is_same_v<U, glm::vec3>)
        return HandlerParam::Vec3;
    else if constexpr (std::is_same_v<U, Value>)
        return HandlerParam::Any;
    else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Object, std::remove_pointer_t<U>>)
        return HandlerParam::Object;
    else
        static_assert(sizeof(T) == 0, "unsupported message handler parameter type");
}

// Converts a Value to the handler's parameter; answers false when it does not fit.
template <typename T>
bool Fit(const Value& v, std::remove_cvref_t<T>& out) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, Value>) {
        out = v;
        return true;
    } else if constexpr (std::is_pointer_v<U>) {
        if (v.Type() != ValueType::Object) return false;
        Object* o = v.AsObject();
        // A null object fits any pointer parameter and reaches the handler as nullptr, so handlers
        // must expect it. A live object of another class fails the dynamic_cast below and is
        // refused.
        if (!o) {
            out = nullptr;
            return true;
        }
        out = dynamic_cast<U>(o);
        return out != nullptr;
    } else {
        // Vec3 is simply the arm left over: Handler calls ParamOf for the same P, and its assert
        // rules out other types. Numbers are not converted, so an Int value 3 sent to a handler
        // taking float answers false.
        constexpr ValueType want = std::is_same_v<U, bool>        ? ValueType::Bool
                                   : std::is_same_v<U, int>       ? ValueType::Int
                                   : std::is_same_v<U, Mask>      ? ValueType::Mask
                                   : std::is_same_v<U, float>     ? ValueType::Float
                                   : std::is_same_v<U, glm::vec2> ? ValueType::Vec2
                                                                  : ValueType::Vec3;
        if (v.Type() != want) return false;
        if constexpr (std::is_same_v<U, bool>)
            out = v.AsBool();
        else if constexpr (std::is_same_v<U, int>)
            out = v.AsInt();
        else if constexpr (std::is_same_v<U, Mask>)
            out = v.AsMask();
        else if constexpr (std::is_same_v<U, float>)
            out = v.AsFloat();
        else if constexpr (std::is_same_v<U, glm::vec2>)
            out = v.AsVec2();
        else
            out = v.AsVec3();
        return true;
    }
}
}  // namespace detail

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // Owner is deduced apart from T because a pointer to an inherited member carries the class
    // that declares it, which may be a base of T.
    template <typename V, typename Owner>
    TypeBuilder& Field(std::string name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        _info.fields.push_back(detail::MakeField<Owner, V>(std::move(name), member));
        return *this;
    }

    // The fields of a record the class derives from, registered as the class's own: a template
    // writes them beside the class's other fields, and one record serves every holder of them.
    template <RecordType R>
    TypeBuilder& RecordFields() {
        static_assert(std::is_base_of_v<R, T>);
        // The record's functions expect the record's own address, but a component's field
        // functions are handed its Component*. Going through T* lets the compiler move the pointer
        // to the R part, which need not start where the component does.
        auto record = [](void* self) -> R* { return static_cast<T*>(static_cast<Component*>(self)); };
        auto recordConst = [](const void* self) -> const R* {
            return static_cast<const T*>(static_cast<const Component*>(self));
        };
        // StaticRecord builds the record on its first call, so the list is complete here even if
        // the static initialisers of the record's own source file have not run yet.
        for (const FieldInfo& f : R::StaticRecord().fields) {
            FieldInfo g;
            g.name = f.name;
            g.typeName = f.typeName;
            g.read = [read = f.read, record](void* self, const nlohmann::json& j, FieldReadContext& ctx) {
                return read(record(self), j, ctx);
            };
            g.copy = [copy = f.copy, record, recordConst](void* self, const void* source,
                                                          const RefRemap& remap) {
                copy(record(self), recordConst(source), remap);
            };
            g.write = [write = f.write, recordConst](const void* self) { return write(recordConst(self)); };
            _info.fields.push_back(std::move(g));
        }
        return *this;
    }

    template <typename Owner>
    TypeBuilder& Handler(std::string name, void (Owner::*method)()) {
        HandlerInfo h;
        h.name = std::move(name);
        h.param = HandlerParam::None;
        // The downcast is unchecked: self must be a T or derived from it. That holds for handlers
        // found through the object's own TypeInfo, since FindHandlers lists just that type and its
        // bases.
        h.invoke = [method](Component& self, const Value&) {
            (static_cast<T&>(self).*method)();
            return true;
        };
        _info.handlers.push_back(std::move(h));
        return *this;
    }

    template <typename Owner, typename P>
    TypeBuilder& Handler(std::string name, void (Owner::*method)(P)) {
        HandlerInfo h;
        h.name = std::move(name);
        h.param = detail::ParamOf<P>();
        // The value is converted into a local first, so one that does not fit never reaches the
        // method. A reference parameter is bound to this local, which ends with the call, so the
        // method must copy what it wants to keep.
        h.invoke = [method](Component& self, const Value& v) {
            std::remove_cvref_t<P> arg{};
            if (!detail::Fit<P>(v, arg)) return false;
            (static_cast<T&>(self).*method)(arg);
            return true;
        };
        _info.handlers.push_back(std::move(h));
        return *this;
    }

    // Lower runs first within each update kind; the default is 0.
    TypeBuilder& ExecutionOrder(int order) {
        _info.executionOrder = order;
        return *this;
    }

    // Fills the one TypeInfo of T, whose address serves as the type's identity. The base is
    // completed first, then its hooks and order are copied, then define adds to them. All this
    // runs while the static inside T's StaticType is being initialised, so define must not call
    // that StaticType: re-entering the initialisation is undefined behaviour.
    template <typename Base>
    static const TypeInfo& Build(const char* name, void (*define)(TypeBuilder<T>&)) {
        static TypeInfo info;
        info.name = name;
        // A class registered with itself as Base is a root and keeps a null base. Without the test
        // it would call its own StaticType while that is still running.
        if constexpr (!std::is_same_v<T, Base>) info.base = &Base::StaticType();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.factory = []() -> Component* { return new T(); };
        // Bits are inherited and only added to. The tests below use the type of &T::Update, which
        // names the class whose declaration is found; it is a Component member pointer only if no
        // class below Component declares the method. With a base overriding Update (2) and a class
        // overriding LateUpdate (4), the result is 2 | 4 = 6. Overloading one of these names would
        // make its test fail to compile.
        info.updateHooks = info.base ? info.base->updateHooks : 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            // A class gets only the per-frame calls it overrides.
            if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
                info.updateHooks |= HookFixedUpdate;
            if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
                info.updateHooks |= HookUpdate;
            if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
                info.updateHooks |= HookLateUpdate;
        }
        // Must come before define: a class under a base of order 100 starts at 100, and an
        // ExecutionOrder call in define then replaces that.
        info.executionOrder = info.base ? info.base->executionOrder : 0;
        TypeBuilder<T> builder(info);
        if (define) define(builder);
        // Last, so that a type found by name already has its fields and handlers.
        TypeRegistry::Register(&info);
        return info;
    }

private:
    TypeInfo& _info;
};

template <typename R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : _info(info) {}
    template <typename V>
    RecordBuilder& Field(std::string name, V R::*member) {
        _info.fields.push_back(detail::MakeField<R, V>(std::move(name), member));
        return *this;
    }

private:
    RecordInfo& _info;
};

}  // namespace engine

// The braces written after the macro become the body of Class_Define, declared up front so that
// StaticType can pass it on. StaticType builds on first call, whether from a derived class's Build
// or from the static below, so the order in which source files initialise does not matter; that
// static makes registration happen even if nobody asks for the type. Class is pasted into
// identifiers and must be unqualified, while Base may carry a namespace.
#define ENGINE_REGISTER_NAMED(Class, Base, Name)                                                \
    static void Class##_Define(::engine::TypeBuilder<Class>& type);                             \
    const ::engine::TypeInfo& Class::StaticType() {                                             \
        static const ::engine::TypeInfo& info =                                                 \
            ::engine::TypeBuilder<Class>::Build<Base>(Name, &Class##_Define);                   \
        return info;                                                                            \
    }                                                                                           \
    [[maybe_unused]] static const ::engine::TypeInfo& Class##_registered = Class::StaticType(); \
    static void Class##_Define([[maybe_unused]] ::engine::TypeBuilder<Class>& type)

#define ENGINE_REGISTER(Class, Base) ENGINE_REGISTER_NAMED(Class, Base, #Class)

// Records: the struct's body has ENGINE_RECORD_TYPE(R); its .cpp has ENGINE_RECORD(R) { fields }.
#define ENGINE_RECORD(R)                                                                          \
    static void R##_DefineRecord(::engine::RecordBuilder<R>& type);                               \
    const ::engine::RecordInfo& R::StaticRecord() {                                               \
        static const ::engine::RecordInfo& info = []() -> ::engine::RecordInfo& {                 \
            static ::engine::RecordInfo i;                                                        \
            i.name = #R;                                                                          \
            ::engine::RecordBuilder<R> b(i);                                                      \
            R##_DefineRecord(b);                                                                  \
            ::engine::TypeRegistry::RegisterRecord(&i);                                           \
            return i;                                                                             \
        }();                                                                                      \
        return info;                                                                              \
    }                                                                                             \
    [[maybe_unused]] static const ::engine::RecordInfo& R##_recordRegistered = R::StaticRecord(); \
    static void R##_DefineRecord([[maybe_unused]] ::engine::RecordBuilder<R>& type)

// Enumerations: ENGINE_ENUM(EBallType, {{"None", 0}, {"Wood", 1}}) in a .cpp. Templates may then
// write the value by name or by number.
#define ENGINE_ENUM_CONCAT2(a, b) a##b
// The extra step lets __LINE__ expand to its number before ## pastes it; pasting directly would
// give every variable the same name.
#define ENGINE_ENUM_CONCAT(a, b) ENGINE_ENUM_CONCAT2(a, b)
// The list is taken as variadic arguments because the preprocessor splits it at commas that only
// braces enclose. The variable exists to run RegisterEnum during static initialisation, and its
// name comes from the line number, so two uses in one source file must stand on different lines.
#define ENGINE_ENUM(E, ...)                                                            \
    [[maybe_unused]] static const bool ENGINE_ENUM_CONCAT(enumRegistered_, __LINE__) = \
        ::engine::RegisterEnum(typeid(E), #E, std::vector<std::pair<std::string, int>> __VA_ARGS__)
