// MeshFilter holds the mesh of an object; MeshRenderer draws it with its materials. The renderer's
// sharedMaterial is the material it was given (shared with every other user); material() makes the
// renderer its own copy on first use, so changes through it stay on this renderer.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/RendererMaterials.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter)
public:
    MeshPtr mesh;

    const MeshPtr& sharedMesh() const { return mesh; }
    void SetSharedMesh(MeshPtr value) { mesh = std::move(value); }
};

class MeshRenderer : public Behaviour {
    ENGINE_COMPONENT(MeshRenderer)
public:
    RendererMaterials materialList;  // the template field "materials"
    bool castShadows = true;
    bool receiveShadows = true;

    const MaterialPtr& sharedMaterial() const { return materialList.GetSharedMaterial(); }
    void SetSharedMaterial(MaterialPtr m) { materialList.SetSharedMaterial(std::move(m)); }
    const MaterialPtr& material() { return materialList.GetMaterial(); }
    void SetMaterial(MaterialPtr m) { materialList.SetMaterial(std::move(m)); }
    const std::vector<MaterialPtr>& sharedMaterials() const { return materialList.GetSharedMaterials(); }
    void SetSharedMaterials(std::vector<MaterialPtr> list) { materialList.SetSharedMaterials(std::move(list)); }
    const std::vector<MaterialPtr>& materials() { return materialList.GetMaterials(); }

    // The mesh of the MeshFilter beside it (null when there is none).
    Mesh* GetMesh();
    // World-space box of the drawn mesh (empty at the object's position without a mesh).
    Bounds bounds();

    static const std::vector<MeshRenderer*>& All();
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<MeshFilter> _filter;
};

}  // namespace engine
