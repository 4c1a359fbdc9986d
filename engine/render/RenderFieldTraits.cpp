// Reading and writing materials in templates.
#include "engine/render/RenderFieldTraits.h"

namespace engine::renderfields {

// Turns template JSON into materials and back. Reading accepts null, a name or an object; an
// object either resolves to the material already known by its name or builds a new one key by key,
// which is then registered if it has a name. Problems go to the context, whose jsonPath is moved
// along to the key being read and put back at the end. Writing prefers the registered name.
bool ReadMaterial(MaterialPtr& out, const nlohmann::json& j, FieldReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (j.is_string()) {
        out = RenderAssets::FindMaterial(j.get<std::string>());
        if (!out) ctx.Problem("no material named '" + j.get<std::string>() + "'");
        return out != nullptr;
    }
    if (!j.is_object()) {
        ctx.Problem("expected a material name or object, got " + j.dump());
        return false;
    }
    std::string name = j.value("name", std::string());
    if (!name.empty()) {
        // The first definition wins: if "Floor" was read with _Glossiness 0.3, a later object
        // named "Floor" with 0.9 returns the first material and its other keys are not looked at.
        if (MaterialPtr existing = RenderAssets::FindMaterial(name)) {
            out = existing;
            return true;
        }
    }
    ShaderKind shader = ShaderKind::Standard;
    if (j.contains("shader")) {
        if (!j["shader"].is_string() || !ShaderKindFromName(j["shader"].get<std::string>(), shader)) {
            ctx.Problem("unknown shader " + j["shader"].dump());
            return false;
        }
    }
    auto material = Material::Create(shader, name);
    // A bad key clears this but does not stop the loop, so one read reports every bad key and
    // `out` still gets the material.
    bool ok = true;
    std::string base = ctx.jsonPath;
    for (const auto& [key, value] : j.items()) {
        // Built from `base` each time, so keys do not pile up: under "/m" the paths are
        // "/m/_Color", then "/m/_MainTex".
        ctx.jsonPath = base + "/" + key;
        if (key == "name" || key == "shader") continue;
        if (key == "renderQueue") {
            // 2000 passes, but 2000.0 is a floating-point number in JSON and is refused.
            if (value.is_number_integer()) {
                material->SetRenderQueue(value.get<int>());
            } else {
                ctx.Problem("expected an integer render queue");
                ok = false;
            }
        } else if (key == "offsets" || key == "scales") {
            if (!value.is_object()) {
                ctx.Problem("expected an object of texture names to [x, y]");
                ok = false;
                continue;
            }
            for (const auto& [texture, v] : value.items()) {
                glm::vec2 xy;
                if (!FieldTraits<glm::vec2>::Read(xy, v, ctx)) {
                    ok = false;
                    continue;
                }
                if (key == "offsets")
                    material->SetTextureOffset(texture, xy);
                else
                    material->SetTextureScale(texture, xy);
            }
        } else if (value.is_number()) {
            // From here the value's type, not the key, decides what kind of property is set.
            material->SetFloat(key, value.get<float>());
        } else if (value.is_string() && !value.get<std::string>().empty() &&
                   value.get<std::string>()[0] != '#') {
            // "Procedural/Stone" lands here, while a string starting with '#' goes on to the
            // colour reader below.
            TexturePtr texture = RenderAssets::FindTexture(value.get<std::string>());
            if (!texture) {
                ctx.Problem("no texture named " + value.dump());
                ok = false;
            }
            material->SetTexture(key, texture);
        } else {
            Color c;
            if (FieldTraits<glm::vec4>::Read(c, value, ctx))
                material->SetColor(key, c);
            else
                ok = false;
        }
    }
    ctx.jsonPath = base;
    if (!name.empty()) RenderAssets::AddMaterial(name, material);
    out = material;
    return ok;
}

nlohmann::json WriteMaterial(const MaterialPtr& m) {
    if (!m) return nullptr;
    std::string name = RenderAssets::NameOf(m.get());
    // The name alone is enough to read back the shared material, as long as it is registered by
    // then.
    if (!name.empty()) return name;
    return {{"name", m->name}, {"shader", ShaderKindName(m->GetShader())}};
}

}  // namespace engine::renderfields
