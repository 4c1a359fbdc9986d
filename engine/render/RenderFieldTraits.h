// How render assets appear in templates. Meshes and textures are names ("Sphere",
// "Procedural/WoodGrain"); a material is a name ("Default-Material") or an object
// {"name": "Floor", "shader": "Standard", "_Color": [r,g,b,a], "_Glossiness": 0.3,
//  "_MainTex": "Procedural/TiledFloor", "offsets": {"_SecondTex": [x, y]}, "scales": {...},
//  "renderQueue": 2000}; a named one is made once and shared by every later use of the name.
// Include from .cpp files only (it pulls in the JSON library).
#pragma once

#include "engine/render/LineStrip.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RendererMaterials.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

namespace renderfields {
bool ReadMaterial(MaterialPtr& out, const nlohmann::json& j, FieldReadContext& ctx);
nlohmann::json WriteMaterial(const MaterialPtr& m);
}  // namespace renderfields

template <>
struct FieldTraits<MaterialPtr> : PlainFieldTraits<MaterialPtr> {
    static const char* TypeName() { return "Material"; }
    static bool Read(MaterialPtr& out, const nlohmann::json& j, FieldReadContext& ctx) {
        return renderfields::ReadMaterial(out, j, ctx);
    }
    static nlohmann::json Write(const MaterialPtr& m) { return renderfields::WriteMaterial(m); }
};

template <>
struct FieldTraits<MeshPtr> : PlainFieldTraits<MeshPtr> {
    static const char* TypeName() { return "Mesh"; }
    static bool Read(MeshPtr& out, const nlohmann::json& j, FieldReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) {
            ctx.Problem("expected a mesh name, got " + j.dump());
            return false;
        }
        out = RenderAssets::FindMesh(j.get<std::string>());
        if (!out) ctx.Problem("no mesh named '" + j.get<std::string>() + "'");
        return out != nullptr;
    }
    static nlohmann::json Write(const MeshPtr& m) {
        std::string name = RenderAssets::NameOf(m.get());
        return name.empty() ? (m ? nlohmann::json(m->name) : nlohmann::json()) : nlohmann::json(name);
    }
};

template <>
struct FieldTraits<TexturePtr> : PlainFieldTraits<TexturePtr> {
    static const char* TypeName() { return "Texture"; }
    static bool Read(TexturePtr& out, const nlohmann::json& j, FieldReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) {
            ctx.Problem("expected a texture name, got " + j.dump());
            return false;
        }
        out = RenderAssets::FindTexture(j.get<std::string>());
        if (!out) ctx.Problem("no texture named '" + j.get<std::string>() + "'");
        return out != nullptr;
    }
    static nlohmann::json Write(const TexturePtr& t) {
        std::string name = RenderAssets::NameOf(t.get());
        return name.empty() ? nlohmann::json() : nlohmann::json(name);
    }
};

// A renderer's materials: one material or an array of them. Copies share the materials (a copied
// renderer makes its own copy again on its first per-renderer use).
template <>
struct FieldTraits<RendererMaterials> {
    static const char* TypeName() { return "array of Material"; }
    static bool Read(RendererMaterials& out, const nlohmann::json& j, FieldReadContext& ctx) {
        std::vector<MaterialPtr> list;
        bool ok = true;
        if (j.is_array()) {
            std::string base = ctx.jsonPath;
            for (std::size_t i = 0; i < j.size(); ++i) {
                ctx.jsonPath = base + "/" + std::to_string(i);
                MaterialPtr m;
                ok = renderfields::ReadMaterial(m, j[i], ctx) && ok;
                list.push_back(std::move(m));
            }
            ctx.jsonPath = base;
        } else {
            MaterialPtr m;
            ok = renderfields::ReadMaterial(m, j, ctx);
            list.push_back(std::move(m));
        }
        out.SetSharedMaterials(std::move(list));
        return ok;
    }
    static void Copy(RendererMaterials& dst, const RendererMaterials& src, const RefRemap&) {
        dst.SetSharedMaterials(src.GetSharedMaterials());
    }
    static nlohmann::json Write(const RendererMaterials& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& m : v.GetSharedMaterials()) a.push_back(renderfields::WriteMaterial(m));
        return a;
    }
};

// Line points: an array of [x, y, z]. A copy gets points of its own.
template <>
struct FieldTraits<LineStripPtr> {
    static const char* TypeName() { return "array of Vector3"; }
    static bool Read(LineStripPtr& out, const nlohmann::json& j, FieldReadContext& ctx) {
        std::vector<glm::vec3> points;
        if (!FieldTraits<std::vector<glm::vec3>>::Read(points, j, ctx)) return false;
        if (!out) out = std::make_shared<LineStrip>();
        out->SetPositions(points);
        return true;
    }
    static void Copy(LineStripPtr& dst, const LineStripPtr& src, const RefRemap&) {
        if (!dst || dst == src) dst = std::make_shared<LineStrip>();
        if (!src) return;
        dst->SetPositions(src->GetPositions());
        dst->SetLoop(src->GetLoop());
    }
    static nlohmann::json Write(const LineStripPtr& v) {
        return v ? FieldTraits<std::vector<glm::vec3>>::Write(v->GetPositions()) : nlohmann::json::array();
    }
};

}  // namespace engine
