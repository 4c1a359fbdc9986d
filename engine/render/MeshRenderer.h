// MeshFilter holds the mesh of an object; MeshRenderer draws it with its materials. The renderer's
// sharedMaterial is the material it was given (shared with every other user); material() makes the
// renderer its own copy on first use, so changes through it stay on this renderer (see Renderer).
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter)
public:
    MeshPtr mesh;

    const MeshPtr& sharedMesh() const { return mesh; }
    void SetSharedMesh(MeshPtr value) { mesh = std::move(value); }
};

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)
public:
    // The mesh of the MeshFilter beside it (null when there is none).
    Mesh* GetMesh();
    // World-space box of the drawn mesh (empty at the object's position without a mesh).
    Bounds bounds() override;

    static const std::vector<MeshRenderer*>& All();
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<MeshFilter> _filter;
};

}  // namespace engine
