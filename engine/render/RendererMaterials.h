// The materials of one renderer: the shared ones it was given, and its own copies made on the first
// use of the per-renderer getter, so that changing one renderer's look leaves every other renderer
// of the same shared material alone.
#pragma once

#include <vector>

#include "engine/render/Material.h"

namespace engine {

class RendererMaterials {
public:
    // The first material ("sharedMaterial"): never copied; writes reach every user of it.
    const MaterialPtr& GetSharedMaterial() const;
    void SetSharedMaterial(MaterialPtr material);
    // The renderer's own first material ("material"): a copy of the shared one made on first use
    // (later calls return the same copy). Null when there is no material at all.
    const MaterialPtr& GetMaterial();
    // Giving a material through this setter makes it the renderer's own (no copy is made).
    void SetMaterial(MaterialPtr material);

    const std::vector<MaterialPtr>& GetSharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // Every slot copied on first use, as for GetMaterial.
    const std::vector<MaterialPtr>& GetMaterials();

    std::size_t Count() const { return _materials.size(); }
    // True when slot `index` holds this renderer's own copy.
    bool IsInstance(std::size_t index) const { return index < _owned.size() && _owned[index]; }

private:
    void MakeOwn(std::size_t index);
    std::vector<MaterialPtr> _materials;
    std::vector<bool> _owned;
};

}  // namespace engine
