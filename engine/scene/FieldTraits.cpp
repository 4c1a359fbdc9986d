/*
 * Turns JSON into field values and reports what does not fit, together with the path where it
 * stood. Vectors, colours and rotations all end in ReadFloats, which fills consecutive floats from
 * an array or from named members. Records walk their JSON members and hand each to the matching
 * field's own reader, which may be another record. The shared context carries the current path
 * down and must be restored on the way up.
 */
#include "engine/scene/FieldTraits.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

// Without a problem list the message is dropped, and the caller learns of the failure only from
// the reader's false.
void FieldReadContext::Problem(const std::string& what) {
    if (problems) problems->push_back(file + ": " + jsonPath + ": " + what);
}

void FieldReadContext::WrongKind(const char* expected, const nlohmann::json& got) {
    Problem(std::string("expected ") + expected + ", got " + got.dump());
}

namespace detail {

std::string ArrayTypeName(const char* element) {
    return std::string("array of ") + element;
}

bool ReadFloats(const nlohmann::json& j, float* out, int n, const char* const* names, FieldReadContext& ctx,
                const char* typeName) {
    // The length must match exactly; elements before a bad one have already been written to out
    // when this fails.
    if (j.is_array() && static_cast<int>(j.size()) == n) {
        for (int i = 0; i < n; ++i) {
            if (!j[i].is_number()) {
                ctx.Problem(std::string("expected ") + typeName + ", got " + j.dump());
                return false;
            }
            out[i] = j[i].get<float>();
        }
        return true;
    }
    // A member that is absent leaves its float as it was: {"y": 2} read over (1, 1, 1) gives (1,
    // 2, 1). Members with other names are ignored.
    if (j.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it != j.end()) {
                if (!it->is_number()) {
                    ctx.Problem(std::string("expected ") + typeName + ", got " + j.dump());
                    return false;
                }
                out[i] = it->get<float>();
            }
        }
        return true;
    }
    ctx.Problem(std::string("expected ") + typeName + ", got " + j.dump());
    return false;
}

bool ReadRecord(void* self, const RecordInfo& info, const nlohmann::json& j, FieldReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Problem("expected a " + info.name + " object, got " + j.dump());
        return false;
    }
    bool ok = true;
    std::string base = ctx.jsonPath;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info.FindField(it.key());
        // In this mode the field keeps its value and ok is untouched.
        if (ctx.skipUnknownAndNullMembers && (!f || it->is_null())) continue;
        ctx.jsonPath.assign(base).append("/").append(it.key());  // keeps the buffer: no allocation
        if (!f) {
            ctx.Problem(info.name + " has no field " + it.key());
            ok = false;
            continue;
        }
        // The read stands before "&& ok" so that later fields are still read, and their problems
        // reported, after one has failed.
        ok = f->read(self, it.value(), ctx) && ok;
    }
    ctx.jsonPath = base;
    return ok;
}

// Copies registered fields only; the remap goes to each field's own copy, where references are
// re-pointed.
void CopyRecord(void* dst, const void* src, const RecordInfo& info, const RefRemap& remap) {
    for (const FieldInfo& f : info.fields) f.copy(dst, src, remap);
}

nlohmann::json WriteRecord(const void* self, const RecordInfo& info) {
    nlohmann::json o = nlohmann::json::object();
    for (const FieldInfo& f : info.fields) o[f.name] = f.write(self);
    return o;
}

}  // namespace detail

bool FieldTraits<glm::vec2>::Read(glm::vec2& out, const nlohmann::json& j, FieldReadContext& ctx) {
    static const char* const names[] = {"x", "y"};
    return detail::ReadFloats(j, &out.x, 2, names, ctx, "Vector2");
}

bool FieldTraits<glm::vec3>::Read(glm::vec3& out, const nlohmann::json& j, FieldReadContext& ctx) {
    static const char* const names[] = {"x", "y", "z"};
    return detail::ReadFloats(j, &out.x, 3, names, ctx, "Vector3");
}

bool FieldTraits<glm::vec4>::Read(glm::vec4& out, const nlohmann::json& j, FieldReadContext& ctx) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            try {
                unsigned long v = std::stoul(s.substr(1), nullptr, 16);
                // Six digits get an opaque alpha appended: "#ff8000" becomes 0xff8000ff, which
                // unpacks to about (1, 0.5, 0, 1).
                if (s.size() == 7) v = (v << 8) | 0xff;
                out = glm::vec4(((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f,
                                ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f);
                return true;
            } catch (...) {
            }
        }
        ctx.Problem("expected a colour \"#rrggbb\" or [r, g, b, a], got " + j.dump());
        return false;
    }
    if (j.is_array() && j.size() == 3) {
        static const char* const names[] = {"r", "g", "b"};
        // ReadFloats fills only three floats here, so alpha is set separately.
        out.w = 1.0f;
        return detail::ReadFloats(j, &out.x, 3, names, ctx, "Color");
    }
    static const char* const rgba[] = {"r", "g", "b", "a"};
    static const char* const xyzw[] = {"x", "y", "z", "w"};
    // The presence of "x" decides which set of names is looked up.
    if (j.is_object() && j.contains("x")) return detail::ReadFloats(j, &out.x, 4, xyzw, ctx, "Vector4");
    return detail::ReadFloats(j, &out.x, 4, rgba, ctx, "Color");
}

bool FieldTraits<glm::quat>::Read(glm::quat& out, const nlohmann::json& j, FieldReadContext& ctx) {
    if (j.is_object() && j.contains("w")) {
        static const char* const names[] = {"x", "y", "z", "w"};
        // Members left out count as 0, so {"w": 1} gives the identity rotation.
        float v[4] = {0, 0, 0, 1};
        if (!detail::ReadFloats(j, v, 4, names, ctx, "Quaternion")) return false;
        // The glm constructor takes w first, while v holds it last.
        out = glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
        return true;
    }
    // Angles start at zero, not at the field's present rotation: {"y": 90} means (0, 90, 0).
    glm::vec3 e(0.0f);
    static const char* const names[] = {"x", "y", "z"};
    if (!detail::ReadFloats(j, &e.x, 3, names, ctx, "rotation")) return false;
    out = QuatFromEuler(e);
    return true;
}

}  // namespace engine
