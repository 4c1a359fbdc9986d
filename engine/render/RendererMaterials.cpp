// Copy-on-first-use of renderer materials.
#include "engine/render/RendererMaterials.h"

namespace engine {

// It returns a reference, so an empty list needs a null pointer that outlives the call: the static
// `none`.
const MaterialPtr& RendererMaterials::GetSharedMaterial() const {
    static const MaterialPtr none;
    return _materials.empty() ? none : _materials[0];
}

void RendererMaterials::SetSharedMaterial(MaterialPtr material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _owned.push_back(false);
        return;
    }
    _materials[0] = std::move(material);
    _owned[0] = false;
}

// Copies a slot's material at most once. An empty slot is skipped and stays unowned, so a material
// put there later is still copied on first use.
void RendererMaterials::MakeOwn(std::size_t index) {
    if (_owned[index] || !_materials[index]) return;
    _materials[index] = std::make_shared<Material>(*_materials[index]);
    _owned[index] = true;
}

const MaterialPtr& RendererMaterials::GetMaterial() {
    static const MaterialPtr none;
    if (_materials.empty()) return none;
    MakeOwn(0);
    return _materials[0];
}

// SetSharedMaterial fills or creates slot 0 and clears its flag, so the flag must be set after it.
// A null material stays unowned.
void RendererMaterials::SetMaterial(MaterialPtr material) {
    SetSharedMaterial(std::move(material));
    _owned[0] = _materials[0] != nullptr;
}

// The flags are resized with the list, since MakeOwn indexes both with the same number.
void RendererMaterials::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    _materials = std::move(materials);
    _owned.assign(_materials.size(), false);
}

const std::vector<MaterialPtr>& RendererMaterials::GetMaterials() {
    for (std::size_t i = 0; i < _materials.size(); ++i) MakeOwn(i);
    return _materials;
}

}  // namespace engine
