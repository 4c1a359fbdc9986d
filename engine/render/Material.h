// Materials: a shader kind plus named properties (colours, floats, textures with their offset and
// scale). Property names are interned to ids once (PropertyToID), so per-frame lookups compare
// integers. Each shader kind declares its properties with defaults; HasProperty answers for those.
// A copy is a new, independent material (what a renderer makes on the first write to its own).
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// Standard: lit, shadowed, fogged; "_Mapping" lays its texture by the mesh's UVs (0), by box mapping in
// world units along the object's axes (1), triplanar (2) or as rings about the object's x axis (3). Unlit:
// colour × texture. Sky: the gradient sky with clouds. Sprite: unlit, alpha blended, per-renderer tint. Line:
// unlit ribbon with vertex colours.
enum class ShaderKind : std::uint8_t { Standard, Unlit, Sky, Sprite, Line };

// "Standard", "Unlit", "Skybox", "Sprite", "Line" (also a few aliases); false for an unknown name.
bool ShaderKindFromName(std::string_view name, ShaderKind& out);
const char* ShaderKindName(ShaderKind kind);

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
}  // namespace RenderQueue

class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Standard, std::string name = {});
    // A new material with the same shader and property values and a name marked "(Instance)".
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    ~Material();

    std::string name;

    static std::shared_ptr<Material> Create(ShaderKind shader, std::string name = {});

    static int PropertyToID(std::string_view propertyName);
    static const std::string& PropertyName(int id);

    ShaderKind GetShader() const { return _shader; }
    // Adds the new shader's declared properties (existing values are kept).
    void SetShader(ShaderKind shader);

    // Queue order: opaque geometry first, front to back; transparent last, back to front.
    int GetRenderQueue() const;
    void SetRenderQueue(int queue);  // -1 restores the shader's default

    bool HasProperty(std::string_view propertyName) const { return HasProperty(PropertyToID(propertyName)); }
    bool HasProperty(int id) const;

    // Getters of a property that was never declared nor set return the default of its type
    // (black, 0, null, offset 0, scale 1). Setters store any name.
    Color GetColor(int id) const;
    Color GetColor(std::string_view propertyName) const { return GetColor(PropertyToID(propertyName)); }
    void SetColor(int id, Color value);
    void SetColor(std::string_view propertyName, Color value) { SetColor(PropertyToID(propertyName), value); }

    float GetFloat(int id) const;
    float GetFloat(std::string_view propertyName) const { return GetFloat(PropertyToID(propertyName)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view propertyName, float value) { SetFloat(PropertyToID(propertyName), value); }

    const TexturePtr& GetTexture(int id) const;
    const TexturePtr& GetTexture(std::string_view propertyName) const {
        return GetTexture(PropertyToID(propertyName));
    }
    void SetTexture(int id, TexturePtr texture);
    void SetTexture(std::string_view propertyName, TexturePtr texture) {
        SetTexture(PropertyToID(propertyName), std::move(texture));
    }

    glm::vec2 GetTextureOffset(int id) const;
    glm::vec2 GetTextureOffset(std::string_view propertyName) const {
        return GetTextureOffset(PropertyToID(propertyName));
    }
    void SetTextureOffset(int id, glm::vec2 offset);
    void SetTextureOffset(std::string_view propertyName, glm::vec2 offset) {
        SetTextureOffset(PropertyToID(propertyName), offset);
    }
    glm::vec2 GetTextureScale(int id) const;
    glm::vec2 GetTextureScale(std::string_view propertyName) const {
        return GetTextureScale(PropertyToID(propertyName));
    }
    void SetTextureScale(int id, glm::vec2 scale);
    void SetTextureScale(std::string_view propertyName, glm::vec2 scale) {
        SetTextureScale(PropertyToID(propertyName), scale);
    }

    // The main colour and texture ("_Color", "_MainTex").
    Color GetColor() const;
    void SetColor(Color value);
    const TexturePtr& GetMainTexture() const;
    void SetMainTexture(TexturePtr texture);
    glm::vec2 GetMainTextureOffset() const;
    void SetMainTextureOffset(glm::vec2 offset);

    // Unique for the life of the process (sorting and batching keys).
    std::uint64_t GetId() const { return _id; }
    std::uint32_t GetVersion() const { return _version; }

    // Ids of the properties the back end reads.
    struct Ids {
        int color, mainTex, secondTex, emissionColor, glossiness, metallic, cutoff, tint, tintColor;
        int skyTint, horizonColor, groundColor, exposure, sunSize, rotation, cloudColor, bumpScale, hillColor;
        int mapping;
    };
    static const Ids& Id();

private:
    enum class Type : std::uint8_t { Color, Float, Texture };
    struct Property {
        int id;
        Type type;
        bool declared;
        Color color{0.0f};
        float value = 0.0f;
        TexturePtr texture;
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
    };
    const Property* Find(int id) const;
    Property& FindOrAdd(int id, Type type);
    void Declare(int id, Type type, Color color, float value);

    ShaderKind _shader;
    int _renderQueue = -1;
    std::uint64_t _id;
    std::uint32_t _version = 1;
    std::vector<Property> _properties;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
