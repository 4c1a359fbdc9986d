// Reading controllers from JSON.
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <map>

namespace engine {

// A 32-bit FNV-1a hash: for each byte, xor first, then multiply, with unsigned overflow wrapping
// as intended. States and parameters store these values and are looked up by them, so every name
// must be hashed by this same function. For "a" the result is 0xE40C292C.
int AnimatorStringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed and flip
        // the upper 24 bits too, so non-ASCII names would hash differently from platform to
        // platform.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    // Hashes of 0x80000000 and above come out negative (0xE40C292C becomes -468965076), so the
    // sign of a hash says nothing about whether it is valid.
    return static_cast<int>(h);
}

// Accepts either the hash of the state's own name or that of "Layer.State", so callers need not
// say which they hold. The scan runs in list order: with duplicate names the earliest state wins.
// Returns -1 when nothing matches.
int AnimatorLayer::FindState(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

// The result is a position in `parameters`, which conditions store in place of the name;
// reordering that list after loading would break them. The first match wins, and -1 means there is
// none.
int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Compares the clip's own name, which can differ from the name a state used to refer to it. Empty
// entries are skipped. The pointer is borrowed: the controller's shared pointer owns the clip.
const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
    for (const auto& c : clips)
        if (c && c->name == clipName) return c.get();
    return nullptr;
}

// The length in seconds at normal speed; the state's `speed` is not applied here. A clip index
// that isn't negative must be valid for `clips`, as there is no range check.
float AnimatorController::StateLength(const AnimatorState& state) const {
    // A state without a clip counts as one second long rather than zero.
    if (state.clip < 0) return 1.0f;
    return clips[static_cast<std::size_t>(state.clip)]->length;
}

namespace {

// Matches whole words, case included, so "float" is refused. On false, `t` keeps the value it had.
bool ParseType(const std::string& s, AnimatorParameterType& t) {
    if (s == "Float")
        t = AnimatorParameterType::Float;
    else if (s == "Int" || s == "Integer")
        t = AnimatorParameterType::Int;
    else if (s == "Bool")
        t = AnimatorParameterType::Bool;
    else if (s == "Trigger")
        t = AnimatorParameterType::Trigger;
    else
        return false;
    return true;
}

// Case-sensitive like ParseType, and `m` is left alone when no entry matches.
bool ParseMode(const std::string& s, ConditionMode& m) {
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
        {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
        {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
    for (auto& [n, v] : modes)
        if (s == n) {
            m = v;
            return true;
        }
    return false;
}

// Working state for one FromJson call. It borrows everything by reference or pointer, so the file
// name, problem list, loader, controller and JSON must all outlive it.
struct Reader {
    const std::string& file;
    std::vector<std::string>& problems;
    const AnimatorController::ClipLoader& loadClip;
    AnimatorController& controller;
    // Points into the caller's JSON; null when there is no usable "clips" object, and then every
    // name goes to the loader.
    const nlohmann::json* inlineClips = nullptr;
    std::map<std::string, int> clipIndex;  // by the name the states use

    // Only records the problem and never stops the reading; each caller decides whether to drop
    // the item, use a fallback or go on.
    void Problem(const std::string& path, const std::string& what) {
        problems.push_back(file + ": " + path + ": " + what);
    }

    // Clips are only ever appended, so an index handed out here stays right while later clips
    // arrive. The third clip added gets index 2.
    int AddClip(std::shared_ptr<const AnimationClip> clip) {
        controller.clips.push_back(std::move(clip));
        return static_cast<int>(controller.clips.size()) - 1;
    }

    // A clip by the name a state gives: an entry of "clips", else a clip asset.
    int ClipByName(const std::string& name, const std::string& path) {
        // Failed names are remembered too, as -1, so ten states naming the same absent clip cause
        // one load attempt and one problem line.
        if (auto it = clipIndex.find(name); it != clipIndex.end()) return it->second;
        std::shared_ptr<const AnimationClip> clip;
        // An entry in "clips" hides a clip asset of the same name. A string entry is an alias for
        // an asset path, anything else is parsed as the clip itself.
        if (inlineClips && inlineClips->contains(name)) {
            const nlohmann::json& entry = (*inlineClips)[name];
            if (entry.is_string()) {
                clip = loadClip ? loadClip(entry.get<std::string>()) : nullptr;
                if (!clip) Problem("/clips/" + name, "no clip asset \"" + entry.get<std::string>() + "\"");
            } else {
                auto c = AnimationClip::FromJson(entry, file, problems, "/clips/" + name);
                // Must happen while the clip is still held through a non-const pointer; once
                // assigned to `clip` it is read-only.
                if (c && c->name.empty()) c->name = name;
                clip = c;
            }
        } else {
            clip = loadClip ? loadClip(name) : nullptr;
            if (!clip) Problem(path, "no clip \"" + name + "\"");
        }
        int index = clip ? AddClip(clip) : -1;
        clipIndex[name] = index;
        return index;
    }

    // Fills `out` step by step, so after false it may be half filled and must be thrown away.
    // Needs the controller's parameters and all of the layer's states to be read already, since
    // names are turned into indices here.
    bool ReadTransition(const nlohmann::json& t, const std::string& path, const AnimatorLayer& layer,
                        AnimatorTransition& out) {
        if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) {
            Problem(path, "a transition needs \"to\": a state name");
            return false;
        }
        // Only this layer is searched, so a transition can't lead into another one. Both "Run" and
        // "Base Layer.Run" find the state Run in "Base Layer".
        out.to = layer.FindState(AnimatorStringToHash(t["to"].get<std::string>()));
        if (out.to < 0) {
            Problem(path + "/to",
                    "no state \"" + t["to"].get<std::string>() + "\" in layer \"" + layer.name + "\"");
            return false;
        }
        if (auto e = t.find("exitTime"); e != t.end()) {
            // A bad exit time drops the whole transition, because ignoring it would change when
            // the transition fires. Values above 1 are allowed, as normalised time goes on growing
            // over repeated passes.
            if (!e->is_number() || e->get<float>() < 0.0f) {
                Problem(path + "/exitTime", "expected a normalised time of 0 or more");
                return false;
            }
            out.hasExitTime = true;
            out.exitTime = e->get<float>();
        }
        // More lenient than the exit time: a value that isn't a number leaves the default, and a
        // negative one such as -0.2 becomes 0.
        if (auto d = t.find("duration"); d != t.end() && d->is_number())
            out.duration = std::max(0.0f, d->get<float>());
        if (auto o = t.find("offset"); o != t.end() && o->is_number()) out.offset = o->get<float>();
        out.canTransitionToSelf = t.value("canTransitionToSelf", false);
        if (auto cs = t.find("conditions"); cs != t.end()) {
            if (!cs->is_array()) {
                Problem(path + "/conditions", "expected an array");
                return false;
            }
            // One bad condition rejects the transition as a whole. Skipping just that condition
            // would leave fewer tests and let the transition fire too easily.
            for (std::size_t i = 0; i < cs->size(); ++i) {
                const nlohmann::json& c = (*cs)[i];
                const std::string at = path + "/conditions/" + std::to_string(i);
                AnimatorCondition cond;
                if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string()) {
                    Problem(at, "a condition needs a \"parameter\"");
                    return false;
                }
                cond.parameter =
                    controller.FindParameter(AnimatorStringToHash(c["parameter"].get<std::string>()));
                if (cond.parameter < 0) {
                    Problem(at, "no parameter \"" + c["parameter"].get<std::string>() + "\"");
                    return false;
                }
                // A condition without a mode is read as "If".
                std::string mode = c.value("mode", std::string("If"));
                if (!ParseMode(mode, cond.mode)) {
                    Problem(at + "/mode", "unknown condition mode \"" + mode + "\"");
                    return false;
                }
                if (auto th = c.find("threshold"); th != c.end() && th->is_number())
                    cond.threshold = th->get<float>();
                out.conditions.push_back(cond);
            }
        }
        // Can only be judged once both the exit time and the conditions have been read.
        if (!out.hasExitTime && out.conditions.empty()) {
            // It would be taken in every update.
            Problem(path, "a transition needs an exit time or a condition");
            return false;
        }
        return true;
    }
};

}  // namespace

// Reads in the order the references need: parameters, then the clip table, then each layer's
// states, default state and transitions. Most faults only drop the item concerned, so a controller
// can be returned along with new entries in `problems`; null means no usable layer.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                 const std::string& file,
                                                                 std::vector<std::string>& problems,
                                                                 const ClipLoader& loadClip) {
    // The order of the tests matters: looking up a key with [] on a const JSON value is only valid
    // once the key is known to exist.
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
        problems.push_back(file + ": /: a controller is an object with at least one layer in \"layers\"");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    Reader r{file, problems, loadClip, *controller};
    controller->name = j.value("name", std::string());
    if (auto ps = j.find("parameters"); ps != j.end() && ps->is_array()) {
        for (std::size_t i = 0; i < ps->size(); ++i) {
            const nlohmann::json& p = (*ps)[i];
            const std::string at = "/parameters/" + std::to_string(i);
            AnimatorParameter param;
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
                !ParseType(p.value("type", std::string()), param.type)) {
                r.Problem(at, "a parameter needs a \"name\" and a \"type\" (Float, Int, Bool, Trigger)");
                // Skipped entries take no slot, so positions in the controller can differ from
                // those in the JSON: if entry 0 is bad, entry 1 becomes parameter 0. Problem paths
                // keep the JSON position.
                continue;
            }
            param.name = p["name"].get<std::string>();
            param.hash = AnimatorStringToHash(param.name);
            if (auto d = p.find("default"); d != p.end()) {
                // The kind of JSON value decides which fields are set, not the declared type. A
                // default of 3 sets the int to 3 and the float to 3.0, so a Float parameter may be
                // written without a decimal point; 2.5 sets the float only.
                if (d->is_boolean())
                    param.defaultBool = d->get<bool>();
                else if (d->is_number_integer())
                    param.defaultInt = d->get<int>(), param.defaultFloat = d->get<float>();
                else if (d->is_number())
                    param.defaultFloat = d->get<float>();
            }
            controller->parameters.push_back(std::move(param));
        }
    }
    if (auto cs = j.find("clips"); cs != j.end()) {
        if (cs->is_object())
            r.inlineClips = &*cs;
        else
            r.Problem("/clips", "expected an object of clips by name");
    }
    const nlohmann::json& layers = j["layers"];
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const nlohmann::json& l = layers[li];
        const std::string lp = "/layers/" + std::to_string(li);
        AnimatorLayer layer;
        if (!l.is_object() || !l.contains("states") || !l["states"].is_array()) {
            r.Problem(lp, "a layer needs \"states\"");
            continue;
        }
        // Has to be known before the states are read, because it goes into their full path hashes.
        // An unnamed layer at position 2 is called "Layer 2".
        layer.name = l.value("name", li == 0 ? std::string("Base Layer") : "Layer " + std::to_string(li));
        if (auto w = l.find("weight"); w != l.end() && w->is_number()) layer.weight = w->get<float>();
        if (li == 0) layer.weight = 1.0f;  // the base layer always counts whole
        const nlohmann::json& states = l["states"];
        // States first (transitions refer to them by name).
        for (std::size_t si = 0; si < states.size(); ++si) {
            const nlohmann::json& s = states[si];
            const std::string sp = lp + "/states/" + std::to_string(si);
            AnimatorState state;
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                r.Problem(sp, "a state needs a \"name\"");
                // A malformed state still gets an entry, such as "#3", instead of being skipped.
                // The transition pass below pairs `layer.states[si]` with `states[si]` of the
                // JSON, and a gap would hang transitions on the wrong states.
                state.name = "#" + std::to_string(si);
            } else {
                state.name = s["name"].get<std::string>();
            }
            state.nameHash = AnimatorStringToHash(state.name);
            state.fullPathHash = AnimatorStringToHash(layer.name + "." + state.name);
            // Runs before the state is added, or it would find itself. The duplicate is still
            // added to keep the positions aligned, but lookups by name reach the earlier one.
            if (layer.FindState(state.nameHash) >= 0)
                r.Problem(sp + "/name", "a second state named \"" + state.name + "\"");
            if (s.is_object()) {
                if (auto c = s.find("clip"); c != s.end()) {
                    if (c->is_string()) {
                        state.clip = r.ClipByName(c->get<std::string>(), sp + "/clip");
                    } else if (c->is_object()) {
                        // A clip written straight into the state is not entered in the name table,
                        // so other states can't refer to it by name.
                        auto clip = AnimationClip::FromJson(*c, file, problems, sp + "/clip");
                        if (clip) {
                            if (clip->name.empty()) clip->name = state.name;
                            state.clip = r.AddClip(clip);
                        }
                    } else {
                        r.Problem(sp + "/clip", "expected a clip name or a clip");
                    }
                }
                if (auto sp2 = s.find("speed"); sp2 != s.end() && sp2->is_number())
                    state.speed = sp2->get<float>();
                // The clip's own setting is the default and the state's "loop" overrides it, so
                // this must follow the clip lookup. Without a clip the state doesn't loop unless
                // it says so.
                state.loop = state.clip >= 0 && controller->clips[static_cast<std::size_t>(state.clip)]->loop;
                if (auto lo = s.find("loop"); lo != s.end() && lo->is_boolean()) state.loop = lo->get<bool>();
            }
            layer.states.push_back(std::move(state));
        }
        if (layer.states.empty()) {
            r.Problem(lp + "/states", "a layer needs at least one state");
            continue;
        }
        layer.defaultState = 0;
        // Anything but the name of a state in this layer, a number included, is reported and
        // leaves state 0 as the default.
        if (auto d = l.find("defaultState"); d != l.end()) {
            int found = d->is_string() ? layer.FindState(AnimatorStringToHash(d->get<std::string>())) : -1;
            if (found < 0)
                r.Problem(lp + "/defaultState", "no state " + d->dump() + "; the first state is the default");
            else
                layer.defaultState = found;
        }
        // A second pass, so that a transition may name a state listed after its own.
        for (std::size_t si = 0; si < states.size(); ++si) {
            const nlohmann::json& s = states[si];
            if (!s.is_object() || !s.contains("transitions")) continue;
            const std::string tp = lp + "/states/" + std::to_string(si) + "/transitions";
            if (!s["transitions"].is_array()) {
                r.Problem(tp, "expected an array");
                continue;
            }
            for (std::size_t ti = 0; ti < s["transitions"].size(); ++ti) {
                AnimatorTransition t;
                if (r.ReadTransition(s["transitions"][ti], tp + "/" + std::to_string(ti), layer, t))
                    layer.states[si].transitions.push_back(std::move(t));
            }
        }
        if (auto any = l.find("anyState"); any != l.end() && any->is_array()) {
            for (std::size_t ti = 0; ti < any->size(); ++ti) {
                AnimatorTransition t;
                if (r.ReadTransition((*any)[ti], lp + "/anyState/" + std::to_string(ti), layer, t)) {
                    // An exit time may accompany conditions here but can't stand alone, unlike in
                    // a state's own transitions.
                    if (t.hasExitTime && t.conditions.empty()) {
                        r.Problem(lp + "/anyState/" + std::to_string(ti),
                                  "a transition from any state needs a condition");
                        continue;
                    }
                    layer.anyState.push_back(std::move(t));
                }
            }
        }
        controller->layers.push_back(std::move(layer));
    }
    // Reached with no layers when each one was skipped above; the reasons are already in
    // `problems`.
    if (controller->layers.empty()) return nullptr;
    return controller;
}

}  // namespace engine
