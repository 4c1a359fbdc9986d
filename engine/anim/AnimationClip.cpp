// Reading clips from JSON.
#include "engine/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationCurveJson.h"

namespace engine {

// Valid channels run from 0 to this count minus 1. ParseProperty rejects an axis by it and
// ReadCurveEntry loops up to it, so a new property with several channels needs a case here, or it
// is treated as a single value.
int ChannelCount(AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::LocalPosition:
        case AnimatedProperty::LocalEuler:
        case AnimatedProperty::LocalScale:
            return 3;
        case AnimatedProperty::LocalRotation:
        case AnimatedProperty::MaterialColor:
            return 4;
        default:
            return 1;
    }
}

void AnimationClip::SortEvents() {
    // The stable sort keeps events with equal times in the order the file lists them.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

namespace {

// Carries the file name and the problem list through the reading functions. It holds references
// only, so it must not outlive the FromJson call that creates it.
struct Where {
    const std::string& file;
    std::vector<std::string>& problems;
    void Problem(const std::string& path, const std::string& what) const {
        problems.push_back(file + ": " + path + ": " + what);
    }
};

// The channel names of a vector property ("x" "y" "z" ["w"], or "r" "g" "b" "a").
const char* const* ChannelNames(AnimatedProperty p) {
    // Static arrays keep the returned pointer valid after the call. Three-channel properties share
    // the first list and must stop before "w", which the loop over ChannelCount sees to.
    static const char* const xyzw[] = {"x", "y", "z", "w"};
    static const char* const rgba[] = {"r", "g", "b", "a"};
    return p == AnimatedProperty::MaterialColor ? rgba : xyzw;
}

// Turns a property text into a property, a name and a channel. "localPosition.y" gives
// LocalPosition with channel 1; "localPosition" alone gives channel -1, which tells ReadCurveEntry
// to look for a curve per axis. False means the text is not a known property, and the outputs are
// then not to be used.
bool ParseProperty(const std::string& text, const std::string& component, AnimatedProperty& prop,
                   std::string& name, int& channel) {
    channel = -1;  // whole
    std::string base = text;
    std::string suffix;
    auto dot = text.rfind('.');
    auto single = [&](const std::string& s) { return s == "x" || s == "y" || s == "z" || s == "w"; };
    // Searching backwards from position 0 is a starts-with test, and 9 is the length of
    // "material.".
    if (text.rfind("material.", 0) == 0) {
        std::string rest = text.substr(9);
        auto d = rest.rfind('.');
        // A difference of 2 means exactly one character follows the last dot. For "_Color.a" the
        // size is 8 and the dot is at 6, so the name becomes "_Color" and the channel 3. Any other
        // ending stays part of the name, so a material property may contain dots itself.
        if (d != std::string::npos && rest.size() - d == 2 &&
            std::string("rgba").find(rest[d + 1]) != std::string::npos) {
            prop = AnimatedProperty::MaterialColor;
            name = rest.substr(0, d);
            channel = static_cast<int>(std::string("rgba").find(rest[d + 1]));
            return !name.empty();
        }
        prop = AnimatedProperty::MaterialFloat;  // becomes a colour when r g b a curves are given
        name = rest;
        return !name.empty();
    }
    // Handled before the general cases because, unlike plain "enabled", it has a default component
    // type and so needs no "component" entry.
    if (text == "collider.enabled") {
        prop = AnimatedProperty::Enabled;
        name = component.empty() ? "Collider" : component;
        channel = 0;
        return true;
    }
    // Only a single axis letter is split off. With anything else after the dot, base keeps the
    // full text and matches none of the names below, so "localPosition.q" is refused.
    if (dot != std::string::npos && single(text.substr(dot + 1))) {
        base = text.substr(0, dot);
        suffix = text.substr(dot + 1);
    }
    if (base == "localPosition")
        prop = AnimatedProperty::LocalPosition;
    else if (base == "localEulerAngles")
        prop = AnimatedProperty::LocalEuler;
    else if (base == "localRotation")
        prop = AnimatedProperty::LocalRotation;
    else if (base == "localScale")
        prop = AnimatedProperty::LocalScale;
    else if (text == "active")
        prop = AnimatedProperty::Active;
    else if (text == "enabled")
        prop = AnimatedProperty::Enabled;
    else
        return false;
    // The component type is what tells one "enabled" curve on an object from another, so an entry
    // without it is refused.
    if (prop == AnimatedProperty::Enabled) {
        if (component.empty()) return false;
        name = component;
    }
    if (!suffix.empty()) {
        // The letter's place in "xyzw" is the channel. "localRotation.w" gives 3, which is below 4
        // and accepted; "localScale.w" also gives 3, but scale has only 3 channels, so it is
        // refused.
        channel = static_cast<int>(std::string("xyzw").find(suffix[0]));
        if (channel >= ChannelCount(prop)) return false;
    } else if (ChannelCount(prop) == 1) {
        // A single-value property has no whole form; channel 0 sends the caller straight to its
        // "curve" entry.
        channel = 0;
    }
    return true;
}

// Reads one entry of "curves", which may add several ClipCurves, one for each channel given. A
// faulty entry or channel is reported and left out, while the others still load.
void ReadCurveEntry(const nlohmann::json& c, const std::string& path, const Where& where,
                    AnimationClip& clip) {
    if (!c.is_object() || !c.contains("property") || !c["property"].is_string()) {
        where.Problem(path, "a curve needs a \"property\"");
        return;
    }
    std::string objectPath = c.value("path", std::string());
    if (c.contains("path") && !c["path"].is_string()) {
        where.Problem(path + "/path", "expected a string");
        return;
    }
    std::string component =
        c.contains("component") && c["component"].is_string() ? c["component"].get<std::string>() : "";
    AnimatedProperty prop;
    std::string name;
    int channel;
    const std::string propertyText = c["property"].get<std::string>();
    if (!ParseProperty(propertyText, component, prop, name, channel)) {
        where.Problem(path + "/property", "unknown animated property \"" + propertyText + "\"" +
                                              (propertyText == "enabled" ? " (needs a \"component\")" : ""));
        return;
    }
    // Captures prop by reference, so the later change from MaterialFloat to MaterialColor reaches
    // the curves added after it. A curve that cannot be read is reported under its own JSON path
    // and not added.
    auto add = [&](int ch, const nlohmann::json& curveJson, const std::string& at) {
        ClipCurve cc;
        cc.path = objectPath;
        cc.property = prop;
        cc.name = name;
        cc.channel = ch;
        std::string error;
        if (!ReadAnimationCurve(curveJson, cc.curve, error)) {
            where.Problem(at, error);
            return;
        }
        clip.curves.push_back(std::move(cc));
    };
    if (channel >= 0) {
        if (!c.contains("curve")) {
            where.Problem(path, "a one-channel property needs a \"curve\"");
            return;
        }
        add(channel, c["curve"], path + "/curve");
        return;
    }
    // A whole vector: per-channel curves. A material name with r g b a curves is a colour.
    if (prop == AnimatedProperty::MaterialFloat) {
        // The presence of "curve" decides the type: "material._Glow" with a "curve" is a float on
        // channel 0, and without one the entry is read as a colour with r, g, b and a curves.
        if (c.contains("curve")) {
            add(0, c["curve"], path + "/curve");
            return;
        }
        prop = AnimatedProperty::MaterialColor;
    }
    const char* const* names = ChannelNames(prop);
    // Channels may be left out: an entry with only "x" adds one curve for channel 0 and none for
    // the others. The flag is set before the curve is read, so a present but unreadable channel
    // gives its own message and not the one about missing curves as well.
    bool any = false;
    for (int i = 0; i < ChannelCount(prop); ++i)
        if (c.contains(names[i])) {
            any = true;
            add(i, c[names[i]], path + "/" + names[i]);
        }
    if (!any) where.Problem(path, "no channel curves for \"" + propertyText + "\"");
}

}  // namespace

// Null is returned only when the JSON is not an object; other faults are reported and the part
// concerned is skipped. The order matters: curves and events come first because they give the
// default length, then an explicit length trims the events, and sorting comes last.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, const std::string& file,
                                                       std::vector<std::string>& problems,
                                                       const std::string& jsonPath) {
    Where where{file, problems};
    if (!j.is_object()) {
        where.Problem(jsonPath.empty() ? "/" : jsonPath, "a clip is a JSON object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.value("name", std::string());
    if (auto l = j.find("loop"); l != j.end()) {
        if (l->is_boolean())
            clip->loop = l->get<bool>();
        else
            where.Problem(jsonPath + "/loop", "expected true or false");
    }
    if (auto cs = j.find("curves"); cs != j.end()) {
        if (!cs->is_array())
            where.Problem(jsonPath + "/curves", "expected an array");
        else
            for (std::size_t i = 0; i < cs->size(); ++i)
                ReadCurveEntry((*cs)[i], jsonPath + "/curves/" + std::to_string(i), where, *clip);
    }
    // Starting at 0 gives a clip without curves or events a length of 0. With a last key at 0.5
    // and an event at 0.7, the default length is 0.7.
    float lastTime = 0.0f;
    for (const ClipCurve& c : clip->curves) lastTime = std::max(lastTime, c.curve.LastTime());
    if (auto es = j.find("events"); es != j.end()) {
        if (!es->is_array())
            where.Problem(jsonPath + "/events", "expected an array");
        else
            for (std::size_t i = 0; i < es->size(); ++i) {
                const nlohmann::json& e = (*es)[i];
                const std::string at = jsonPath + "/events/" + std::to_string(i);
                if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
                    !e.contains("function") || !e["function"].is_string() ||
                    e["function"].get_ref<const std::string&>().empty()) {
                    where.Problem(at, "an event needs a \"time\" and a \"function\"");
                    continue;
                }
                AnimationEvent ev;
                ev.time = e["time"].get<float>();
                ev.functionName = e["function"].get<std::string>();
                // The first key whose value has the fitting type wins, in the order int, float,
                // bool. An "int" of 2.5 is not an integer, so the later keys are tried; if none
                // fits, the parameter keeps its default.
                if (e.contains("int") && e["int"].is_number_integer())
                    ev.parameter = Value(e["int"].get<int>());
                else if (e.contains("float") && e["float"].is_number())
                    ev.parameter = Value(e["float"].get<float>());
                else if (e.contains("bool") && e["bool"].is_boolean())
                    ev.parameter = Value(e["bool"].get<bool>());
                // A number such as 1e39 is valid JSON but too large for a float, so the time is
                // tested for being finite as well as for its sign. Skipping the event here also
                // keeps it out of the default length.
                if (!std::isfinite(ev.time) || ev.time < 0.0f) {
                    where.Problem(at + "/time", "an event time is 0 or more");
                    continue;
                }
                lastTime = std::max(lastTime, ev.time);
                clip->events.push_back(std::move(ev));
            }
    }
    clip->length = lastTime;
    if (auto l = j.find("length"); l != j.end()) {
        // Written as a negated comparison so that NaN fails too. After a rejected length the
        // default from the last key or event stays in force.
        if (!l->is_number() || !(l->get<float>() >= 0.0f)) {
            where.Problem(jsonPath + "/length", "expected a length of 0 or more");
        } else {
            // The given length replaces the default even when it is shorter than the curves; keys
            // past it are left in place, and only events are trimmed.
            clip->length = l->get<float>();
            // Events past the end would never run.
            auto end = std::remove_if(clip->events.begin(), clip->events.end(), [&](const AnimationEvent& e) {
                // The small tolerance forgives rounding: with a length of 0.5, an event at
                // 0.5000005 is kept, while one at 0.51 is reported and removed.
                if (e.time <= clip->length + 1e-6f) return false;
                where.Problem(jsonPath + "/events",
                              "event \"" + e.functionName + "\" lies past the clip's end");
                return true;
            });
            clip->events.erase(end, clip->events.end());
            // Brings events kept by the tolerance back to the exact end, so that no event time
            // exceeds the length.
            for (AnimationEvent& e : clip->events) e.time = std::min(e.time, clip->length);
        }
    }
    // Sorting establishes the time order that the events field promises; code that adds or moves
    // events later has to call SortEvents again.
    clip->SortEvents();
    return clip;
}

}  // namespace engine
