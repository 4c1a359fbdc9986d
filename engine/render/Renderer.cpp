// Registration of the renderer base: its fields are read for every kind of renderer.
#include "engine/render/Renderer.h"

#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(Renderer, engine::Behaviour) {
    type.Field("materials", &Renderer::materialList);
    type.Field("castShadows", &Renderer::castShadows);
    type.Field("receiveShadows", &Renderer::receiveShadows);
}

}  // namespace engine
