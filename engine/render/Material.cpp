// Material properties, the interned property names and the declared properties of each shader kind.
#include "engine/render/Material.h"

#include <unordered_map>

namespace engine {

namespace {

// Keeps a material's values in a small list of properties keyed by integer id. PropertyToID turns
// a name into an id through one table shared by the whole process; getters search the list and
// fall back to a default, while setters add what is missing. SetShader marks which properties
// belong to the current shader kind and fills in defaults without touching values already there.
// Setters and SetShader raise the version number, so a reader can compare it to notice a change.
struct NameTable {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
NameTable& Names() {
    static NameTable table;
    return table;
}
// Shared by both constructors and only ever counted up, so a copy gets an id of its own.
std::uint64_t g_nextMaterialId = 1;

}  // namespace

int Material::PropertyToID(std::string_view propertyName) {
    auto& table = Names();
    auto it = table.ids.find(std::string(propertyName));
    if (it != table.ids.end()) return it->second;
    // The id is the name's index in names, which lets PropertyName look it up directly. The two
    // containers must grow together, and entries are never removed, so an id keeps its meaning.
    int id = static_cast<int>(table.names.size());
    table.names.emplace_back(propertyName);
    table.ids.emplace(std::string(propertyName), id);
    return id;
}

const std::string& Material::PropertyName(int id) {
    // Gives unknown ids something that outlives the call to refer to.
    static const std::string empty;
    auto& table = Names();
    return id >= 0 && id < static_cast<int>(table.names.size()) ? table.names[id] : empty;
}

const Material::Ids& Material::Id() {
    // The values fill Ids by position, so this order must match the member order in the header.
    // All are ints, and the compiler would not notice two swapped names.
    static const Ids ids{
        PropertyToID("_Color"),         PropertyToID("_MainTex"),      PropertyToID("_SecondTex"),
        PropertyToID("_EmissionColor"), PropertyToID("_Glossiness"),   PropertyToID("_Metallic"),
        PropertyToID("_Cutoff"),        PropertyToID("_Tint"),         PropertyToID("_TintColor"),
        PropertyToID("_SkyTint"),       PropertyToID("_HorizonColor"), PropertyToID("_GroundColor"),
        PropertyToID("_Exposure"),      PropertyToID("_SunSize"),      PropertyToID("_Rotation"),
        PropertyToID("_CloudColor"),    PropertyToID("_BumpScale"),    PropertyToID("_HillColor"),
        PropertyToID("_Mapping")};
    return ids;
}

// Matches the exact spelling, case included. On failure out is left as it was, so a caller can
// preset a fallback.
bool ShaderKindFromName(std::string_view name, ShaderKind& out) {
    struct Entry {
        std::string_view name;
        ShaderKind kind;
    };
    static constexpr Entry table[] = {
        {"Standard", ShaderKind::Standard},
        {"Diffuse", ShaderKind::Standard},
        {"Unlit", ShaderKind::Unlit},
        {"Unlit/Color", ShaderKind::Unlit},
        {"Unlit/Texture", ShaderKind::Unlit},
        {"Skybox", ShaderKind::Sky},
        {"Sky", ShaderKind::Sky},
        {"Skybox/Procedural", ShaderKind::Sky},
        {"Skybox/Panoramic", ShaderKind::Sky},
        {"Sprite", ShaderKind::Sprite},
        {"Sprites/Default", ShaderKind::Sprite},
        {"Line", ShaderKind::Line},
    };
    for (const auto& e : table)
        if (e.name == name) {
            out = e.kind;
            return true;
        }
    return false;
}

// Each name returned is also in the table of ShaderKindFromName, so a kind written out by name
// reads back as the same kind.
const char* ShaderKindName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Standard:
            return "Standard";
        case ShaderKind::Unlit:
            return "Unlit";
        case ShaderKind::Sky:
            return "Skybox";
        case ShaderKind::Sprite:
            return "Sprite";
        case ShaderKind::Line:
            return "Line";
    }
    return "Standard";
}

Material::Material(ShaderKind shader, std::string materialName)
    : name(std::move(materialName)), _shader(shader), _id(g_nextMaterialId++) {
    // Run in the body because it fills _properties, which must be constructed first. It also
    // raises the version, so a new material starts at 2.
    SetShader(shader);
}

// Copies property values and their declared flags directly, without SetShader. The version is not
// carried over and starts at 1, so versions only compare within one material id. Textures are
// shared with the source through their pointers.
Material::Material(const Material& other)
    : name(other.name + " (Instance)"),
      _shader(other._shader),
      _renderQueue(other._renderQueue),
      _id(g_nextMaterialId++),
      _properties(other._properties) {}

Material::~Material() = default;

std::shared_ptr<Material> Material::Create(ShaderKind shader, std::string materialName) {
    return std::make_shared<Material>(shader, std::move(materialName));
}

void Material::Declare(int id, Type type, Color color, float value) {
    // An existing property keeps its value and type and is only marked as declared. If
    // "_Glossiness" was set to 0.9 beforehand, the 0.5 default is ignored.
    for (auto& p : _properties)
        if (p.id == id) {
            p.declared = true;
            return;
        }
    Property p{id, type, true};
    p.color = color;
    p.value = value;
    _properties.push_back(std::move(p));
}

void Material::SetShader(ShaderKind shader) {
    _shader = shader;
    const Ids& ids = Id();
    // Flags are cleared but entries stay, so values of the old shader survive: going from Standard
    // to Sky and back restores the metallic value that was set.
    for (auto& p : _properties) p.declared = false;
    auto texture = [&](int id) { Declare(id, Type::Texture, {}, 0.0f); };
    switch (shader) {
        case ShaderKind::Standard:
            Declare(ids.color, Type::Color, Colors::white, 0.0f);
            texture(ids.mainTex);
            texture(ids.secondTex);
            Declare(ids.emissionColor, Type::Color, Colors::black, 0.0f);
            Declare(ids.glossiness, Type::Float, {}, 0.5f);
            Declare(ids.metallic, Type::Float, {}, 0.0f);
            Declare(ids.cutoff, Type::Float, {}, 0.0f);
            Declare(ids.mapping, Type::Float, {}, 0.0f);
            break;
        case ShaderKind::Unlit:
        case ShaderKind::Sprite:
        case ShaderKind::Line:
            Declare(ids.color, Type::Color, Colors::white, 0.0f);
            Declare(ids.tintColor, Type::Color, Colors::white, 0.0f);
            texture(ids.mainTex);
            break;
        case ShaderKind::Sky:
            Declare(ids.skyTint, Type::Color, Color(0.24f, 0.52f, 0.9f, 1.0f), 0.0f);
            Declare(ids.horizonColor, Type::Color, Color(0.8f, 0.89f, 0.98f, 1.0f), 0.0f);
            Declare(ids.groundColor, Type::Color, Color(0.6f, 0.68f, 0.76f, 1.0f), 0.0f);
            Declare(ids.cloudColor, Type::Color, Colors::white, 0.0f);
            Declare(ids.hillColor, Type::Color, Color(0.32f, 0.52f, 0.4f, 0.0f), 0.0f);  // alpha 0: no hills
            Declare(ids.tint, Type::Color, Colors::white, 0.0f);
            Declare(ids.exposure, Type::Float, {}, 1.0f);
            Declare(ids.sunSize, Type::Float, {}, 0.04f);
            Declare(ids.rotation, Type::Float, {}, 0.0f);
            texture(ids.mainTex);
            break;
    }
    ++_version;
}

int Material::GetRenderQueue() const {
    // An explicit queue wins, and 0 counts as explicit; only negative values mean automatic. The
    // automatic answer is worked out on each call, so fading the main colour of a Standard
    // material to alpha 0.5 moves it from 2000 to 3000 by itself.
    if (_renderQueue >= 0) return _renderQueue;
    switch (_shader) {
        case ShaderKind::Sky:
            return RenderQueue::Background;
        case ShaderKind::Sprite:
        case ShaderKind::Line:
            return RenderQueue::Transparent;
        default:
            break;
    }
    // An opaque shader with a see-through main colour is drawn with the transparent queue.
    return GetColor().a < 0.999f ? RenderQueue::Transparent : RenderQueue::Geometry;
}

void Material::SetRenderQueue(int queue) {
    // Any negative number is stored as -1, the single mark for automatic.
    _renderQueue = queue < 0 ? -1 : queue;
    ++_version;
}

const Material::Property* Material::Find(int id) const {
    // A linear search over integer ids; each id occurs once, since Declare and FindOrAdd both look
    // before they add.
    for (const auto& p : _properties)
        if (p.id == id) return &p;
    return nullptr;
}

// The type is used only for a new entry; an existing one keeps its own. The reference points into
// a vector, so it holds only until another property is added, and callers use it at once.
Material::Property& Material::FindOrAdd(int id, Type type) {
    for (auto& p : _properties)
        if (p.id == id) return p;
    // Not declared: the value can be read back, but HasProperty stays false until a shader kind
    // declares this id.
    _properties.push_back(Property{id, type, false});
    return _properties.back();
}

bool Material::HasProperty(int id) const {
    const Property* p = Find(id);
    return p && p->declared;
}

Color Material::GetColor(int id) const {
    const Property* p = Find(id);
    // The fallback has alpha 0 as well, not opaque black.
    return p ? p->color : Color(0.0f, 0.0f, 0.0f, 0.0f);
}
void Material::SetColor(int id, Color value) {
    FindOrAdd(id, Type::Color).color = value;
    ++_version;
}

float Material::GetFloat(int id) const {
    const Property* p = Find(id);
    return p ? p->value : 0.0f;
}
void Material::SetFloat(int id, float value) {
    FindOrAdd(id, Type::Float).value = value;
    ++_version;
}

const TexturePtr& Material::GetTexture(int id) const {
    // Lets the getter return a reference even when the property does not exist.
    static const TexturePtr none;
    const Property* p = Find(id);
    return p ? p->texture : none;
}
void Material::SetTexture(int id, TexturePtr texture) {
    // Moves the pointer in, which saves a reference count change. A null pointer clears the
    // texture but keeps the entry with its offset and scale.
    FindOrAdd(id, Type::Texture).texture = std::move(texture);
    ++_version;
}

glm::vec2 Material::GetTextureOffset(int id) const {
    const Property* p = Find(id);
    return p ? p->offset : glm::vec2(0.0f);
}
void Material::SetTextureOffset(int id, glm::vec2 offset) {
    // Works before any texture is set: the new entry holds a null texture and scale 1, and a later
    // SetTexture keeps this offset.
    FindOrAdd(id, Type::Texture).offset = offset;
    ++_version;
}
glm::vec2 Material::GetTextureScale(int id) const {
    const Property* p = Find(id);
    // The fallback is 1, as a scale of 0 would collapse the texture to a single point.
    return p ? p->scale : glm::vec2(1.0f);
}
void Material::SetTextureScale(int id, glm::vec2 scale) {
    FindOrAdd(id, Type::Texture).scale = scale;
    ++_version;
}

Color Material::GetColor() const {
    return GetColor(Id().color);
}
void Material::SetColor(Color value) {
    SetColor(Id().color, value);
}
const TexturePtr& Material::GetMainTexture() const {
    return GetTexture(Id().mainTex);
}
void Material::SetMainTexture(TexturePtr texture) {
    SetTexture(Id().mainTex, std::move(texture));
}
glm::vec2 Material::GetMainTextureOffset() const {
    return GetTextureOffset(Id().mainTex);
}
void Material::SetMainTextureOffset(glm::vec2 offset) {
    SetTextureOffset(Id().mainTex, offset);
}

}  // namespace engine
