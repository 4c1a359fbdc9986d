// Renderer: what mesh, sprite and line renderers share — the enabled flag, the materials (shared,
// or the renderer's own copy made on first use of material()) and the shadow switches. Code that
// changes the look of whatever an object shows (animated material colours, fades) works on this.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/RendererMaterials.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Behaviour {
    ENGINE_COMPONENT(Renderer)
public:
    RendererMaterials materialList;  // the template field "materials"
    bool castShadows = true;
    bool receiveShadows = true;

    const MaterialPtr& sharedMaterial() const { return materialList.GetSharedMaterial(); }
    void SetSharedMaterial(MaterialPtr m) { materialList.SetSharedMaterial(std::move(m)); }
    // This renderer's own copy of its first material, made on first use.
    const MaterialPtr& material() { return materialList.GetMaterial(); }
    void SetMaterial(MaterialPtr m) { materialList.SetMaterial(std::move(m)); }
    const std::vector<MaterialPtr>& sharedMaterials() const { return materialList.GetSharedMaterials(); }
    void SetSharedMaterials(std::vector<MaterialPtr> list) {
        materialList.SetSharedMaterials(std::move(list));
    }
    const std::vector<MaterialPtr>& materials() { return materialList.GetMaterials(); }

    // World-space box of what it draws.
    virtual Bounds bounds() = 0;

protected:
    Renderer() = default;
};

}  // namespace engine
