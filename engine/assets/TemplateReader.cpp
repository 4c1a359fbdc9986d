/*
 * Turns parsed template JSON into a tree of objects in the template scene. Each file gets its own
 * Builder, which walks the nodes depth first: it makes or copies the object, applies the simple
 * keys, then the components, then the children. A nested template is fetched through the asset
 * store, whose loader comes back into TemplateReader::Build, so Builders can be active inside one
 * another and share one stack of paths that stops cycles. References are only queued during the
 * walk and resolved after it, because their targets may not exist yet. Bad values are logged with
 * their JSON path and skipped.
 */
#include "engine/assets/TemplateReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

using nlohmann::json;

// Asset paths of the templates being built right now, outermost first (main thread only).
std::vector<std::string>& BuildStack() {
    static std::vector<std::string> stack;
    return stack;
}

// The root node's JSON path is the empty string, so that appending "/children/0" gives a
// well-formed path; only messages show it as "/".
std::string Shown(const std::string& jsonPath) {
    return jsonPath.empty() ? "/" : jsonPath;
}

// Builds one template file and is then thrown away, so its queued references and collected
// problems never mix with those of another file. The constructor stores a pointer to _problems and
// a lambda holding `this` in _ctx, so a Builder must stay where it was constructed: a copy's
// context would still write into the first one.
class Builder {
public:
    Builder(std::string file, std::string assetPath, std::shared_ptr<const TemplateData::Nested> nested)
        : _file(std::move(file)), _assetPath(std::move(assetPath)), _nested(std::move(nested)) {
        _ctx.file = _file;
        _ctx.problems = &_problems;
        // Called in place of an immediate lookup when a reference is read: everything needed to
        // finish it later is kept, including the setter for the field and the JSON path for
        // messages.
        _ctx.deferRef = [this](const std::string& path, const std::string& component, GameObject* owner,
                               std::string jsonPath, std::function<bool(Object*)> assign) {
            _refs.push_back(
                {path, component, Ref<GameObject>(owner), std::move(jsonPath), std::move(assign)});
        };
    }

    GameObject* Build(const json& j) {
        if (!j.is_object()) {
            Log::ErrorF("Templates", "{}: /: a template must be a JSON object, got {}", _file, TypeOf(j));
            return nullptr;
        }
        // The path is on the stack only while nodes are built, since that is when nested templates
        // are loaded; resolving references afterwards loads none.
        BuildStack().push_back(_assetPath);
        _root = BuildNode(j, "", nullptr);
        BuildStack().pop_back();
        // The whole tree, with _root set, must exist first: a reference may point to a sibling
        // that comes later in the file, or start from the root with "/".
        ResolveRefs();
        return _root;
    }

private:
    // One reference waiting for the tree to be complete. `assign` tries to store an object in the
    // field and answers false when its type does not fit, which ResolveRefs uses to try candidates
    // in turn.
    struct DeferredRef {
        std::string path;
        std::string component;
        Ref<GameObject> owner;
        std::string jsonPath;
        std::function<bool(Object*)> assign;
    };

    // Names containers by kind only, so that a message does not dump a whole subtree; other values
    // are printed as they are.
    static std::string TypeOf(const json& j) {
        return j.is_object() ? "an object" : j.is_array() ? "an array" : j.dump();
    }

    void Problem(const std::string& jsonPath, const std::string& what) {
        Log::WarningF("Templates", "{}: {}: {}", _file, Shown(jsonPath), what);
    }
    // Logs what the field readers reported.
    void Flush() {
        // The collected lines are logged as they stand, without the file and path that Problem()
        // adds. Clearing them keeps the next flush from repeating them.
        for (const std::string& p : _problems) Log::Warning("Templates", p);
        _problems.clear();
    }

    // The root of a nested template, or null (reported) when it cannot be used.
    GameObject* NestedPrototype(const json& value, const std::string& jsonPath) {
        if (!value.is_string()) {
            Problem(jsonPath, "expected a template path, got " + value.dump());
            return nullptr;
        }
        const std::string& path = value.get_ref<const std::string&>();
        if (!AssetStore::IsValidPath(path)) {
            Problem(jsonPath, "'" + path + "' is not a valid template path");
            return nullptr;
        }
        auto& stack = BuildStack();
        // If A nests B and B nests A, the stack is [A, B] when B's node names A, so A is found and
        // refused here. The check comes before the store is asked, because A is still being built
        // at that moment.
        if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
            Problem(jsonPath, "template '" + path + "' includes itself");
            return nullptr;
        }
        AssetStore& store = AssetStore::Get();
        // Read ahead on the worker: a null entry was found malformed and reported there.
        if (_nested) {
            if (auto it = _nested->find(path); it != _nested->end()) {
                if (!it->second) return nullptr;
                // The same map is handed on with the nested root, so that templates named deeper
                // down are also found among the files already parsed. A path missing from the map
                // takes the ordinary route through the store below.
                auto data = std::make_shared<TemplateData>(TemplateData{it->second, _nested});
                return dynamic_cast<GameObject*>(store.Adopt(typeid(GameObject), path, data));
            }
        }
        if (store.Resolve(typeid(GameObject), path).empty()) {
            Problem(jsonPath, "no template '" + path + "'");
            return nullptr;
        }
        // A file that exists but cannot be read has said why itself.
        return store.LoadTemplate(path);
    }

    // Builds one node and everything below it, and returns its object. `parent` is null only for
    // the file's root. When the nested template cannot be used, the node becomes a plain new
    // object and its other keys still apply, so its children and components are not lost.
    GameObject* BuildNode(const json& j, const std::string& jsonPath, Transform* parent) {
        GameObject* o = nullptr;
        bool nested = false;
        if (auto t = j.find("template"); t != j.end()) {
            if (GameObject* proto = NestedPrototype(*t, jsonPath + "/template")) {
                if (parent) {
                    o = Instantiate(proto, parent);
                } else {
                    // Copies need a parent outside the live scenes: a holder for the moment.
                    GameObject* holder = GameObject::Create("TemplateHolder", World::Get().templateScene());
                    o = Instantiate(proto, holder->transform());
                    MoveToScene(o, World::Get().templateScene());
                    DestroyImmediate(holder);
                }
                if (o) {
                    // The copy takes the prototype's own name, whatever Instantiate called it; a
                    // "name" key in this node can still replace it in the loop below. `nested`
                    // tells ReadComponents that there may be copied components to override.
                    o->SetName(proto->name());
                    nested = true;
                }
            }
        }
        if (!o) {
            // A root read from "Stage/Door.json" starts out as "Door"; the "name" key, if present,
            // replaces this.
            std::string name = parent ? "GameObject" : std::filesystem::path(_file).stem().string();
            o = parent ? GameObject::Create(name, parent)
                       : GameObject::Create(name, World::Get().templateScene());
        }

        // Components and children are only noted during the loop and read after it, so they come
        // in a fixed order, after the object's own values, wherever the keys stand in the object.
        const json* components = nullptr;
        const json* children = nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            std::string path = jsonPath + "/" + key;
            _ctx.jsonPath = path;
            _ctx.owner = o;
            // Already dealt with above; the empty branch keeps the key from being reported as
            // unknown.
            if (key == "template") {
            } else if (key == "name") {
                if (v.is_string())
                    o->SetName(v.get<std::string>());
                else
                    Problem(path, "expected a string, got " + v.dump());
            } else if (key == "tag") {
                if (v.is_string())
                    o->SetTag(v.get<std::string>());
                else
                    Problem(path, "expected a string, got " + v.dump());
            } else if (key == "active") {
                if (v.is_boolean())
                    o->SetActive(v.get<bool>());
                else
                    Problem(path, "expected true or false, got " + v.dump());
            } else if (key == "layer") {
                // The range is tested as long long before narrowing to int, so a huge number is
                // refused rather than wrapped into 0 to 31. A value written as 3.0 is not an
                // integer to the JSON library and is refused too.
                if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 31)
                    o->SetLayer(v.get<int>());
                else
                    Problem(path, "expected a layer 0 to 31, got " + v.dump());
            } else if (key == "position" || key == "scale") {
                // Reading starts from the object's current value, which for a nested copy is the
                // template's, and the result is set only when the read succeeds. A bad value
                // therefore leaves the placement as it was.
                glm::vec3 value(0.0f);
                if (key == "scale")
                    value = o->transform()->localScale();
                else
                    value = o->transform()->localPosition();
                if (FieldTraits<glm::vec3>::Read(value, v, _ctx)) {
                    if (key == "scale")
                        o->transform()->SetLocalScale(value);
                    else
                        o->transform()->SetLocalPosition(value);
                }
            } else if (key == "rotation") {
                glm::quat value = o->transform()->localRotation();
                if (FieldTraits<glm::quat>::Read(value, v, _ctx)) o->transform()->SetLocalRotation(value);
            } else if (key == "components") {
                components = &v;
            } else if (key == "children") {
                children = &v;
            } else {
                Problem(path, "unknown key '" + key + "'");
            }
            Flush();
        }
        if (components) ReadComponents(o, *components, jsonPath + "/components", nested);
        if (children) {
            if (!children->is_array()) {
                Problem(jsonPath + "/children", "expected an array of objects, got " + TypeOf(*children));
            } else {
                for (std::size_t i = 0; i < children->size(); ++i) {
                    const json& c = (*children)[i];
                    std::string path = jsonPath + "/children/" + std::to_string(i);
                    if (!c.is_object()) {
                        Problem(path, "a child must be an object, got " + TypeOf(c));
                        continue;
                    }
                    // The returned object is not needed, as it was created under this parent.
                    // Paths grow with depth, for example "/children/0/children/2", and this is
                    // what messages show.
                    BuildNode(c, path, o->transform());
                }
            }
        }
        return o;
    }

    void ReadComponents(GameObject* o, const json& list, const std::string& jsonPath, bool nested) {
        if (!list.is_array()) {
            Problem(jsonPath, "expected an array of components, got " + TypeOf(list));
            return;
        }
        std::map<const TypeInfo*, int> seen;  // entries of each type so far, to pair with the copy's
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            std::string path = jsonPath + "/" + std::to_string(i);
            if (!c.is_object()) {
                Problem(path, "a component must be an object, got " + TypeOf(c));
                continue;
            }
            auto typeIt = c.find("type");
            if (typeIt == c.end() || !typeIt->is_string()) {
                Problem(path + "/type", "a component needs its \"type\" name");
                continue;
            }
            const std::string& typeName = typeIt->get_ref<const std::string&>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type) {
                Problem(path + "/type", "unknown component type '" + typeName + "'");
                continue;
            }
            // Every object has its Transform already, and BuildNode sets it from the node's own
            // keys, so an entry for it is refused instead of adding or changing one.
            if (type->IsA(Transform::StaticType())) {
                Problem(path + "/type", "the Transform is set by position, rotation and scale");
                continue;
            }
            Component* component = nullptr;
            // Counted per exact type, whatever lies between. If the copy holds A, B, A and the
            // list has three entries of type A, they get indexes 0, 1 and 2: the first two set the
            // copy's two A components, and the third finds none and adds a new A.
            int index = seen[type]++;
            if (nested) {
                int n = 0;
                // `n` advances only on components of this very type, because the type test comes
                // first in the condition; a component of a derived type is not counted.
                for (auto& existing : o->components())
                    if (&existing->GetType() == type && n++ == index) {
                        component = existing.get();
                        break;
                    }
            }
            if (!component) {
                if (!type->factory) {
                    Problem(path + "/type", "'" + typeName + "' is abstract");
                    continue;
                }
                component = o->AddComponent(*type);
                if (!component) continue;
            }
            for (auto it = c.begin(); it != c.end(); ++it) {
                const std::string& key = it.key();
                if (key == "type") continue;
                std::string fieldPath = path + "/" + key;
                if (key == "enabled") {
                    // Only a Behaviour has this flag. For other components "enabled" falls through
                    // to the field table and is treated like any other field name.
                    if (auto* b = dynamic_cast<Behaviour*>(component)) {
                        if (it->is_boolean())
                            b->SetEnabled(it->get<bool>());
                        else
                            Problem(fieldPath, "expected true or false, got " + it->dump());
                        continue;
                    }
                }
                const FieldInfo* field = type->FindField(key);
                if (!field) {
                    Problem(fieldPath, "'" + typeName + "' has no field '" + key + "'");
                    continue;
                }
                _ctx.jsonPath = fieldPath;
                _ctx.owner = o;
                // A reader may report its own, more exact problem. The count before and after
                // tells whether it did, so the general message is added only when the read failed
                // without one.
                std::size_t before = _problems.size();
                bool ok = field->read(static_cast<Component*>(component), *it, _ctx);
                if (!ok && _problems.size() == before)
                    _ctx.Problem("cannot read " + it->dump() + " as " + field->typeName);
                Flush();
            }
        }
    }

    // Follows a reference path from `owner`; null when it leads nowhere.
    GameObject* Follow(GameObject* owner, const std::string& path) const {
        // Walks the path one part at a time. For "../Button", the first part moves to the parent
        // and the second to its first child named "Button". Empty parts and "." stay in place, so
        // "/" ends at the root and an empty path at the owner. Stepping above an object without a
        // parent, or to a name that no child has, gives null and ends the walk.
        GameObject* at = owner;
        std::size_t start = 0;
        if (!path.empty() && path.front() == '/') {
            at = _root;
            start = 1;
        }
        while (at && start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            std::string_view part(path.data() + start, end - start);
            start = end + 1;
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                Transform* p = at->transform()->parent();
                at = p ? p->gameObject() : nullptr;
                continue;
            }
            GameObject* next = nullptr;
            for (Transform* child : at->transform()->children())
                if (child->gameObject()->name() == part) {
                    next = child->gameObject();
                    break;
                }
            at = next;
        }
        return at;
    }

    void ResolveRefs() {
        for (DeferredRef& d : _refs) {
            GameObject* owner = d.owner.Get();
            // The owner is held through a Ref and looked up again here; without it there is no
            // field left to fill, so the reference is dropped without a message.
            if (!owner) continue;
            GameObject* target = Follow(owner, d.path);
            if (!target) {
                d.assign(nullptr);
                Problem(d.jsonPath, "reference '" + d.path + "' finds no object");
                continue;
            }
            // With a component named, only that component of the target is tried; there is no
            // search for another that fits.
            if (!d.component.empty()) {
                const TypeInfo* type = TypeRegistry::Find(d.component);
                Component* c = type ? target->GetComponent(*type) : nullptr;
                if (!type)
                    Problem(d.jsonPath, "unknown component type '" + d.component + "' in reference");
                else if (!c)
                    Problem(d.jsonPath, "'" + target->name() + "' has no " + d.component);
                else if (!d.assign(c))
                    Problem(d.jsonPath,
                            "the " + d.component + " of '" + target->name() + "' does not fit the field");
                if (!c) d.assign(nullptr);
                continue;
            }
            // The object itself is offered first, then its components in order until one is
            // accepted. A field that takes a GameObject is thus settled here, while one that takes
            // a component type gets the first that suits it.
            if (d.assign(target)) continue;
            bool fitted = false;
            for (auto& c : target->components())
                if (d.assign(c.get())) {
                    fitted = true;
                    break;
                }
            if (!fitted) {
                d.assign(nullptr);
                Problem(d.jsonPath, "'" + target->name() + "' has nothing that fits the field");
            }
        }
        _refs.clear();
    }

    std::string _file;
    std::string _assetPath;
    std::shared_ptr<const TemplateData::Nested> _nested;
    // Set only when the walk is finished, so Follow() must not be used for "/" paths before then.
    GameObject* _root = nullptr;
    // Reused for every field: jsonPath and owner have to be set before each read, or messages and
    // queued references would carry those of the previous one.
    FieldReadContext _ctx;
    std::vector<std::string> _problems;
    std::vector<DeferredRef> _refs;
};

}  // namespace

std::shared_ptr<nlohmann::json> TemplateReader::Parse(const std::string& text, const std::string& file) {
    try {
        return std::make_shared<json>(json::parse(text));
    } catch (const json::exception& e) {  // malformed, or a number too large for a double
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 2, column 5: ..." without the tag
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        Log::ErrorF("Templates", "{}: malformed JSON: {}", file, what);
        return nullptr;
    }
}

GameObject* TemplateReader::Build(const TemplateData& data, const std::string& file,
                                  const std::string& assetPath) {
    // Parse has already logged why there is no root, so nothing is added here.
    if (!data.root) return nullptr;
    Builder builder(file, assetPath, data.nested);
    return builder.Build(*data.root);
}

// Appends to `out` without clearing it, a node's own template before those of its children.
// Repeats are kept: a root naming "A" with children naming "B" and "A" gives A, B, A. The named
// files are not opened, so the caller follows them and drops duplicates.
void TemplateReader::CollectNested(const nlohmann::json& j, std::vector<std::string>& out) {
    if (!j.is_object()) return;
    if (auto t = j.find("template"); t != j.end() && t->is_string()) out.push_back(t->get<std::string>());
    if (auto c = j.find("children"); c != j.end() && c->is_array())
        for (const json& child : *c) CollectNested(child, out);
}

}  // namespace engine
