// Template files: a JSON object tree read into a prototype under the World's template scene.
//
//   {
//     "name": "Door", "active": true, "tag": "Untagged", "layer": 0,      // all optional
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],  // local; Euler degrees
//     "components": [ {"type": "DoorMachinery", "speed": 2, "enabled": true,
//                      "button": {"ref": "../Button", "component": "ButtonMachinery"}} ],
//     "children": [ { ... }, {"template": "Stage/MachineryBase/lamp", "position": [1, 0, 0]} ]
//   }
//
// A node without "name" is called after its file (the root) or "GameObject" (a child).
// Component fields are read through the type registry's field table; "enabled" sets a
// behaviour's flag. A reference `{"ref": path}` (optionally `"component": "Type"`) is resolved
// once the whole file is built: relative to the object of the component that holds it ("." is that
// object, ".." its parent, "Lamp/Bulb" a descendant by names), or, with a leading "/", from the
// root of this file ("/" is the root itself). Without "component" the field takes the object, or
// else its first component that fits the field's type. References resolve within the file that
// writes them: a nested template's own references were resolved in its own file (and follow the
// copy), an override's references resolve in the file that holds the override.
//
// Nesting: a node with "template": "Kind/Path/name" starts as a copy of that template's root
// (loaded through the asset store, so each file is read once), and its other keys override it:
//   - "name", "active", "tag", "layer", "position", "rotation", "scale" replace the copy's values;
//   - the n-th entry of "components" with type T sets the listed fields on the copy's n-th
//     component of exactly type T; when the copy has fewer, a new T is added;
//   - "children" are appended after the copy's own children.
// A template that includes itself (directly or through others) is reported and not nested again.
//
// Bad data never stops the load: an unknown key or field, a value of the wrong kind, an unknown
// component type, a broken reference, a missing nested template — each gives one warning line
// "<file>: <JSON path>: <what>" and the rest of the template still loads. Malformed JSON and a
// root that is not an object give one error line, and no template.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A template file parsed, with the nested templates it names (and theirs) parsed ahead when it
// was read on a worker thread, by asset path. A null entry is a file that was found malformed
// (and reported) there.
struct TemplateData {
    using Nested = std::map<std::string, std::shared_ptr<nlohmann::json>>;
    std::shared_ptr<nlohmann::json> root;
    std::shared_ptr<const Nested> nested;
};

namespace TemplateReader {
// Parses a template file's text; logs one error line naming `file` and answers null when it is
// not well-formed JSON. Any thread.
std::shared_ptr<nlohmann::json> Parse(const std::string& text, const std::string& file);
// Builds the prototype tree of `json` as a root of the template scene. `file` names the file in
// messages; `assetPath` is the template's asset path (to catch templates that include themselves).
// Main thread. Null when the root is not a JSON object.
GameObject* Build(const TemplateData& data, const std::string& file, const std::string& assetPath);
// Every nested template path the tree of `json` names ("template" keys of the root and children).
void CollectNested(const nlohmann::json& json, std::vector<std::string>& out);
}  // namespace TemplateReader

}  // namespace engine
