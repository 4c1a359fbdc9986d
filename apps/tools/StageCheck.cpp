/*
 * Checks the game's JSON files and lists what is wrong, each problem with its file and JSON path.
 * CheckAssets finds the files and passes each to CheckFile, which picks the check by folder:
 * replays and routes go to their parsers, and templates are built into objects while the engine's
 * log is captured. TemplateChecker then inspects the built tree, and its PathMap leads from an
 * object or component back to the place in the file that wrote it. Template checks share the one
 * AssetStore, whose root must be the assets folder before anything is built.
 */
#include "apps/tools/StageCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "apps/tools/RouteFile.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/Log.h"
#include "engine/input/Replay.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"
#include "game/data/StageSetting.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "game/stage/DeadCheck.h"
#include "game/stage/EndPointEntity.h"
#include "game/stage/StartPointEntity.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace stagetools {

std::string CheckProblem::Line() const {
    return file + ": " + path + ": " + what;
}

namespace {

// Folders whose files are object templates (scenes are templates too); animation controllers
// and clips ("Anim/" folders) are data beside them.
bool IsTemplateFolder(const std::string& assetPath) {
    // Tested before the prefixes, so "Stage/1/Anim/Door" is not a template although it starts with
    // "Stage/".
    if (assetPath.find("Anim/") != std::string::npos) return false;
    for (const char* prefix : {"Scenes/", "Stage/", "UI/UITemplate/", "UI/Comic/"})
        if (assetPath.rfind(prefix, 0) == 0) return true;
    return false;
}

// `ok` tells whether the file could be opened. An empty file is ok and gives empty text, which
// CheckFile then reports as malformed JSON.
std::string ReadText(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "<file>: <path>: <what>" as the template reader and the replay reader write their lines.
CheckProblem FromLine(const std::string& line, const std::string& fallbackFile) {
    // Covers a line without any ": ": the whole line becomes the message, under the fallback file.
    CheckProblem p{fallbackFile, "/", line};
    std::size_t first = line.find(": ");
    if (first == std::string::npos) return p;
    std::size_t second = line.find(": ", first + 2);
    p.file = line.substr(0, first);
    // The middle field counts as a path only if it starts with '/' or '$'. "a.json: /legs/0: bad"
    // gives the path "/legs/0" and the message "bad"; "a.json: expected x: got y" keeps the path
    // "/" and the message "expected x: got y".
    if (second != std::string::npos && (line[first + 2] == '/' || line[first + 2] == '$')) {
        p.path = line.substr(first + 2, second - first - 2);
        p.what = line.substr(second + 2);
    } else {
        p.what = line.substr(first + 2);
    }
    return p;
}

// Where each object and component of a built template was written in its file: the JSON tree
// and the prototype tree walked side by side. What a nested template brought in (and the file
// does not override) takes the path of the nearest node the file does write.
class PathMap {
public:
    // `o` must be the object built from `j`, since the two are matched by position and not by
    // name. The root's path is "", and each level adds its own part to it.
    void Walk(const json& j, engine::GameObject* o, const std::string& path) {
        _paths[o] = path;
        if (auto list = j.find("components"); list != j.end() && list->is_array()) {
            // How many components of each type the file has listed so far. The n-th entry of a
            // type is matched to the n-th built component of exactly that type: with the same type
            // at entries 1 and 3, the first built one gets "/components/1" and the second
            // "/components/3".
            std::map<const engine::TypeInfo*, int> seen;
            for (std::size_t i = 0; i < list->size(); ++i) {
                const json& c = (*list)[i];
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
                const engine::TypeInfo* type = engine::TypeRegistry::Find(c["type"].get<std::string>());
                // An unknown type has no built component to match, so the entry is passed over
                // without disturbing the counts.
                if (!type) continue;
                int index = seen[type]++, n = 0;
                for (auto& existing : o->components())
                    if (&existing->GetType() == type && n++ == index) {
                        _paths[existing.get()] = path + "/components/" + std::to_string(i);
                        break;
                    }
            }
        }
        if (auto children = j.find("children"); children != j.end() && children->is_array()) {
            // Entries that are not objects are left out of the count and skipped in the loop
            // below, so that they do not shift the match.
            int objects = static_cast<int>(std::count_if(children->begin(), children->end(),
                                                         [](const json& c) { return c.is_object(); }));
            // With 2 children in the file and 5 on the built object, first is 3: the file's
            // children are numbers 3 and 4, and 0 to 2 get no path of their own.
            int first = o->transform()->childCount() - objects;  // a nested template's own come first
            // The file lists more children than were built, so no position can be relied on. These
            // children stay out of the map, and Of answers with the path of this object.
            if (first < 0) return;
            int m = 0;
            for (std::size_t i = 0; i < children->size(); ++i) {
                if (!(*children)[i].is_object()) continue;
                if (first + m >= o->transform()->childCount()) return;  // the file and the tree part here
                engine::Transform* child = o->transform()->children()[first + m++];
                // The path uses i, the index in the JSON array with skipped entries counted, while
                // the tree is indexed by m.
                Walk((*children)[i], child->gameObject(), path + "/children/" + std::to_string(i));
            }
        }
    }

    // Climbs from the object until it meets one the file wrote. An object brought in by a nested
    // template therefore takes the path of its nearest recorded ancestor.
    std::string Of(engine::GameObject* o) const {
        for (engine::Transform* t = o->transform(); t; t = t->parent())
            if (auto it = _paths.find(t->gameObject()); it != _paths.end()) return it->second;
        return "/";
    }
    std::string Of(engine::Component* c) const {
        if (auto it = _paths.find(c); it != _paths.end()) return it->second;
        return Of(c->gameObject());
    }

private:
    // Keyed by address, for objects and components alike, so the paths hold only while the built
    // tree is alive.
    std::map<const void*, std::string> _paths;
};

std::string Shown(const std::string& path) {
    return path.empty() ? "/" : path;
}

// The first T on an object below `top` (or on it) that is active itself with every object between
// the two: the prototype is never in a live scene, so "active in the scene" cannot be asked.
template <typename T>
T* FirstActiveBelow(engine::GameObject* top) {
    // Each candidate is followed up through its parents, and one inactive object on the way rules
    // it out. The walk stops after testing `top` itself; whatever is above it has no say.
    for (T* c : top->GetComponentsInChildren<T>(true)) {
        bool active = true;
        for (engine::Transform* t = c->transform(); t && active; t = t->parent()) {
            active = t->gameObject()->activeSelf();
            if (t == top->transform()) break;
        }
        if (active) return c;
    }
    return nullptr;
}

// Made for one file and one built tree. It appends to the caller's list, which must outlive it,
// and reads the tree without keeping it.
class TemplateChecker {
public:
    TemplateChecker(std::string file, std::vector<CheckProblem>& out) : _file(std::move(file)), _out(out) {}

    void Check(const json& j, engine::GameObject* root) {
        // Must come first: until the paths are recorded, Of answers "/" for everything.
        _paths.Walk(j, root, "");
        engine::GameObject* map = nullptr;
        // The map may be the root itself or a node that Find reaches from it. A template without
        // one skips the stage rules and has only its machinery checked.
        if (root->name() == "MapRoot")
            map = root;
        else if (engine::Transform* t = root->transform()->Find("MapRoot"))
            map = t->gameObject();
        if (map) CheckStage(map);
        std::vector<game::BaseMachinery*> machinery;
        root->GetComponentsInChildren(machinery, true);
        for (game::BaseMachinery* m : machinery) {
            game::MachineryReport report;
            m->CheckMachineryValid(report);
            std::string at = _paths.Of(m);
            for (const auto& f : report.findings)
                Add(f.field.empty() ? at : at + "/" + f.field, m->GetType().name + ": " + f.what);
        }
    }

private:
    void Add(const std::string& path, std::string what) {
        // The root's path is "" in the map, and Shown turns it into "/" for the report.
        _out.push_back({_file, Shown(path), std::move(what)});
    }

    // Checks what a playable map needs: at least one part, a start point in each part, an area
    // that fails a fall, and an end point that can sense the ball. The rules are independent, so a
    // map that breaks several gets a problem for each.
    void CheckStage(engine::GameObject* map) {
        using game::StageSetting;
        int parts = 0;
        for (engine::Transform* child : map->transform()->children()) {
            engine::GameObject* part = child->gameObject();
            // Parts are known by the start of their name; other children of the map are ignored
            // and do not count towards `parts`.
            if (part->name().rfind(StageSetting::PartStartName, 0) != 0) continue;
            ++parts;
            engine::Transform* start = child->Find(StageSetting::PartStartPointName);
            if (!start)
                Add(_paths.Of(part), "part '" + part->name() + "' has no \"" +
                                         std::string(StageSetting::PartStartPointName) + "\" child");
            else if (!start->gameObject()->GetComponentInChildren<game::StartPointEntity>(true))
                Add(_paths.Of(start->gameObject()),
                    "part '" + part->name() + "': no StartPointEntity on or below its start point node");
        }
        if (parts == 0)
            Add(_paths.Of(map), "the map has no part (a child named \"" +
                                    std::string(StageSetting::PartStartName) + "...\")");
        engine::Transform* dead = map->transform()->Find(StageSetting::DeadAreaRootName);
        if (!dead)
            Add(_paths.Of(map), "the map has no \"DeadArea\" node: a fall would never fail the part");
        else if (!FirstActiveBelow<game::DeadCheck>(dead->gameObject()))
            Add(_paths.Of(dead->gameObject()), "no active DeadCheck below the dead area node");
        engine::Transform* end = map->transform()->Find(StageSetting::EndPoint);
        // Stays null both without the node and without an active component below it; the chain
        // below asks for `end` first to tell the two apart.
        game::EndPointEntity* endPoint =
            end ? FirstActiveBelow<game::EndPointEntity>(end->gameObject()) : nullptr;
        if (!end)
            Add(_paths.Of(map), "the map has no \"EndPoint\" node: the stage could never be passed");
        else if (!endPoint)
            Add(_paths.Of(end->gameObject()), "no active EndPointEntity below the end point node");
        else if (!endPoint->transform()->Find("TriggerProxy"))
            Add(_paths.Of(endPoint), "the end point has no \"TriggerProxy\" child to sense the ball");
    }

    std::string _file;
    std::vector<CheckProblem>& _out;
    PathMap _paths;
};

void CheckTemplate(const fs::path& file, const std::string& assetPath, const json& j,
                   std::vector<CheckProblem>& out) {
    engine::AssetStore& store = engine::AssetStore::Get();
    // Each file is built afresh, so that its own problems are heard even when another file
    // loaded it as a nested template first.
    store.Unload(assetPath);
    // Problems met while building are read back from the log, so the capture has to start before
    // the load.
    engine::LogCapture capture;
    engine::GameObject* root = store.LoadTemplate(assetPath);
    for (const engine::LogLine& line : capture.Lines())
        if (line.level != engine::LogLevel::Info && line.tag == "Templates")
            out.push_back(FromLine(line.text, file.string()));
    // Without a root there is no tree to inspect, and the captured lines are the whole report.
    if (root) TemplateChecker(file.string(), out).Check(j, root);
}

// The counterpart of CheckTemplate for a file outside the assets folder. The store is not asked
// for the file itself, so it is parsed and built from its text here, and this function has to
// destroy the result.
void CheckLooseTemplate(const fs::path& file, const std::string& text, const json& j,
                        std::vector<CheckProblem>& out) {
    engine::LogCapture capture;
    engine::TemplateData data;
    data.root = engine::TemplateReader::Parse(text, file.string());
    engine::GameObject* root = data.root ? engine::TemplateReader::Build(data, file.string(), "") : nullptr;
    for (const engine::LogLine& line : capture.Lines())
        if (line.level != engine::LogLevel::Info && line.tag == "Templates")
            out.push_back(FromLine(line.text, file.string()));
    if (root) {
        // The checker is a temporary and is gone by the end of this statement, so its map of
        // addresses does not outlive the tree destroyed next.
        TemplateChecker(file.string(), out).Check(j, root);
        engine::DestroyImmediate(root);
    }
}

}  // namespace

// Answers an empty list when nothing is wrong. A file that cannot be opened or parsed gives
// exactly one problem, because the later checks need its JSON.
std::vector<CheckProblem> CheckFile(const fs::path& assetsRoot, const fs::path& file) {
    std::vector<CheckProblem> out;
    bool readable = false;
    std::string text = ReadText(file, readable);
    if (!readable) return {{file.string(), "/", "cannot be read"}};
    std::error_code ec;
    fs::path relative = fs::relative(file, assetsRoot, ec);
    // With the root "assets", the file "assets/Stage/1.json" becomes "Stage/1", the form the
    // folder tests below and the store take. fs::relative resolves links first, so a file linked
    // in from elsewhere counts as outside the assets.
    std::string assetPath = relative.replace_extension().generic_string();
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        // The parser's own message, with its position, is what a designer needs.
        try {
            // The first parse ran without exceptions and kept no message. The same text fails
            // again here and throws, so no discarded value gets past this block.
            json again = json::parse(text);
        } catch (const json::parse_error& e) {
            return {{file.string(), "/", std::string("malformed JSON: ") + e.what()}};
        }
    }
    if (assetPath.rfind("Replays/", 0) == 0) {
        engine::Replay replay;
        std::vector<std::string> errors;
        engine::ParseReplay(text, file.string(), replay, errors);
        for (const auto& e : errors) out.push_back(FromLine(e, file.string()));
    } else if (assetPath.rfind("Routes/", 0) == 0) {
        Route route;
        std::vector<std::string> errors;
        ParseRoute(text, file.string(), route, errors);
        for (const auto& e : errors) out.push_back(FromLine(e, file.string()));
    } else if (assetPath.rfind("..", 0) == 0 || relative.is_absolute()) {
        // A file outside the assets (a copy being worked on): a template whose nested templates
        // come from the assets.
        if (!j.is_object()) return {{file.string(), "/", "a template must be a JSON object"}};
        if (engine::AssetStore::Get().root() != assetsRoot) engine::AssetStore::Get().SetRoot(assetsRoot);
        CheckLooseTemplate(file, text, j, out);
    } else if (IsTemplateFolder(assetPath)) {
        if (!j.is_object()) return {{file.string(), "/", "a template must be a JSON object"}};
        // LoadTemplate takes a path without the root, so the store must point at this assets
        // folder first. The root stays set after the check.
        if (engine::AssetStore::Get().root() != assetsRoot) engine::AssetStore::Get().SetRoot(assetsRoot);
        CheckTemplate(file, assetPath, j, out);
    }
    // A JSON file in none of these folders only has to parse, and its list is empty here.
    return out;
}

std::vector<CheckProblem> CheckAssets(const fs::path& assetsRoot) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(assetsRoot))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // The order of a directory walk is unspecified; sorting gives the same report order on every
    // run.
    std::sort(files.begin(), files.end());
    std::vector<CheckProblem> out;
    for (const fs::path& f : files) {
        auto found = CheckFile(assetsRoot, f);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace stagetools
