// Light registration and the light list.
#include "engine/render/Light.h"

#include "engine/render/ActiveList.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_ENUM(LightType, {{"Spot", 0}, {"Directional", 1}, {"Point", 2}});
ENGINE_ENUM(LightShadows, {{"None", 0}, {"Hard", 1}, {"Soft", 2}});

ENGINE_REGISTER(Light, engine::Behaviour) {
    // "type" names the component in templates, so the kind goes under its own key; files written
    // before it could not give one, and their lights keep the default, directional.
    type.Field("lightType", &Light::type);
    type.Field("color", &Light::color);
    type.Field("intensity", &Light::intensity);
    type.Field("range", &Light::range);
    type.Field("spotAngle", &Light::spotAngle);
    type.Field("shadows", &Light::shadows);
    type.Field("shadowStrength", &Light::shadowStrength);
    type.Field("cullingMask", &Light::cullingMask);
}

namespace {
ActiveList<Light>& Lights() {
    static ActiveList<Light> list;
    return list;
}
}  // namespace

void Light::OnEnable() {
    Lights().Add(this);
}
void Light::OnDisable() {
    Lights().Remove(this);
}
const std::vector<Light*>& Light::All() {
    return Lights().Items();
}

LightItem Light::ToItem() const {
    LightItem item;
    item.type = type;
    item.color = color;
    item.intensity = intensity;
    item.position = transform()->position();
    item.direction = transform()->forward();
    item.range = range;
    item.spotAngle = spotAngle;
    item.shadows = shadows;
    item.shadowStrength = shadowStrength;
    item.cullingMask = cullingMask;
    return item;
}

}  // namespace engine
