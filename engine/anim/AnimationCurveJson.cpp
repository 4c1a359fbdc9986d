// Reading and writing curves as JSON.
#include "engine/anim/AnimationCurveJson.h"

#include <cmath>

namespace engine {

namespace {

// Converts curves to and from JSON. Reading settles the wrap modes and the tangent rule first,
// then collects the keys with a note of which tangents each one wrote, checks that the times
// increase, and fills the absent tangents from a helper curve computed by the rule. The result is
// assigned after the last check, which is how a failed read leaves the caller's curve alone.
// Writing spells out both tangents of each key, so reading the result back does not depend on the
// rule.
bool ReadTangent(const nlohmann::json& j, float& out) {
    if (j.is_number()) {
        out = j.get<float>();
        return true;
    }
    // JSON has no number for infinity, so steps are spelled as strings.
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "Infinity" || s == "inf" || s == "constant") {
            out = kInfiniteTangent;
            return true;
        }
        if (s == "-Infinity" || s == "-inf") {
            out = -kInfiniteTangent;
            return true;
        }
    }
    return false;
}

bool ReadWrap(const nlohmann::json& j, WrapMode& out) {
    if (j.is_number_integer()) {
        int v = j.get<int>();
        // The range must be checked before the cast: 3 becomes ClampForever, 4 is refused.
        if (v < 0 || v > 3) return false;
        out = static_cast<WrapMode>(v);
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    // Three names share one mode, so a curve read with "Once" is written back as "Clamp".
    if (s == "Clamp" || s == "Once" || s == "Default")
        out = WrapMode::Clamp;
    else if (s == "Loop")
        out = WrapMode::Loop;
    else if (s == "PingPong")
        out = WrapMode::PingPong;
    else if (s == "ClampForever")
        out = WrapMode::ClampForever;
    else
        return false;
    return true;
}

}  // namespace

bool ReadAnimationCurve(const nlohmann::json& j, AnimationCurve& out, std::string& error) {
    // Points at the bare array, or at the "keys" member once the object form is recognised; the
    // keys are not copied.
    const nlohmann::json* keys = &j;
    std::string tangents = "linear";
    WrapMode pre = WrapMode::Clamp, post = WrapMode::Clamp;
    if (j.is_object()) {
        auto k = j.find("keys");
        if (k == j.end()) {
            error = "a curve needs \"keys\"";
            return false;
        }
        keys = &*k;
        if (auto w = j.find("preWrapMode"); w != j.end() && !ReadWrap(*w, pre)) {
            error = "unknown wrap mode " + w->dump();
            return false;
        }
        if (auto w = j.find("postWrapMode"); w != j.end() && !ReadWrap(*w, post)) {
            error = "unknown wrap mode " + w->dump();
            return false;
        }
        if (auto t = j.find("tangents"); t != j.end()) {
            if (!t->is_string() || (*t != "linear" && *t != "smooth" && *t != "flat")) {
                error = "\"tangents\" is \"linear\", \"smooth\" or \"flat\", not " + t->dump();
                return false;
            }
            tangents = t->get<std::string>();
        }
    }
    if (!keys->is_array()) {
        error = "expected a curve (an array of keys), got " + j.dump();
        return false;
    }
    std::vector<Keyframe> read;
    std::vector<std::pair<bool, bool>> given;  // which tangents the key wrote
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const nlohmann::json& k = (*keys)[i];
        Keyframe key;
        bool hasIn = false, hasOut = false;
        bool ok = true;
        // Three elements are refused, since a lone tangent would not say which side it belongs to.
        if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
            ok = k[0].is_number() && k[1].is_number();
            if (ok) {
                key.time = k[0].get<float>();
                key.value = k[1].get<float>();
            }
            if (ok && k.size() == 4) {
                ok = ReadTangent(k[2], key.inTangent) && ReadTangent(k[3], key.outTangent);
                hasIn = hasOut = true;
            }
        } else if (k.is_object()) {
            auto t = k.find("time");
            auto v = k.find("value");
            // The comparisons with end() come first, so a missing member is never dereferenced.
            ok = t != k.end() && v != k.end() && t->is_number() && v->is_number();
            if (ok) {
                key.time = t->get<float>();
                key.value = v->get<float>();
            }
            if (auto in = k.find("inTangent"); ok && in != k.end())
                ok = hasIn = ReadTangent(*in, key.inTangent);
            // Testing `ok` first keeps a good outTangent from hiding a bad inTangent.
            if (auto o = k.find("outTangent"); ok && o != k.end())
                ok = hasOut = ReadTangent(*o, key.outTangent);
        } else {
            ok = false;
        }
        if (!ok || !std::isfinite(key.time) || !std::isfinite(key.value)) {
            error = "key " + std::to_string(i) +
                    ": expected [time, value(, in, out)] or {\"time\", \"value\", ...}, got " + k.dump();
            return false;
        }
        read.push_back(key);
        given.emplace_back(hasIn, hasOut);
    }
    // Compared after the conversion to float, so two times that round to the same float are
    // refused as well. The strict order also means the sort in the curve's constructor moves
    // nothing, and index i names the same key in `read`, `given` and `filled`.
    for (std::size_t i = 1; i < read.size(); ++i)
        if (read[i].time <= read[i - 1].time) {
            error = "key " + std::to_string(i) + ": times must increase";
            return false;
        }
    // Fill the tangents the keys left out.
    AnimationCurve filled(read);
    // The helper curve gets computed tangents on its keys, whether or not the key wrote its own;
    // `given` decides below which are used.
    if (tangents == "linear")
        filled.SetLinearTangents();
    else if (tangents == "smooth")
        filled.SetSmoothTangents();
    std::vector<Keyframe> result = read;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const Keyframe& f = filled[static_cast<int>(i)];
        // Each side is filled on its own, so a key may write one tangent and leave the other. For
        // [[0, 0], [1, 2]] the linear rule gives 2 to the two facing tangents, and the outer ones
        // stay 0.
        if (!given[i].first) result[i].inTangent = tangents == "flat" ? 0.0f : f.inTangent;
        if (!given[i].second) result[i].outTangent = tangents == "flat" ? 0.0f : f.outTangent;
    }
    out = AnimationCurve(std::move(result));
    out.preWrapMode = pre;
    out.postWrapMode = post;
    return true;
}

nlohmann::json WriteAnimationCurve(const AnimationCurve& curve) {
    auto tangent = [](float t) -> nlohmann::json {
        if (std::isinf(t)) return t > 0 ? "Infinity" : "-Infinity";
        return t;
    };
    // Made an array explicitly so that a curve without keys writes [] and not null.
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : curve.keys())
        keys.push_back({k.time, k.value, tangent(k.inTangent), tangent(k.outTangent)});
    // Indexed by the enum's number, so the order must follow WrapMode.
    static const char* const wraps[] = {"Clamp", "Loop", "PingPong", "ClampForever"};
    return {{"keys", keys},
            {"preWrapMode", wraps[static_cast<int>(curve.preWrapMode)]},
            {"postWrapMode", wraps[static_cast<int>(curve.postWrapMode)]}};
}

}  // namespace engine
