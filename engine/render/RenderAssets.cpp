// The name tables behind RenderAssets, with built-ins made on first lookup.
#include "engine/render/RenderAssets.h"

#include <functional>
#include <map>

#include "engine/render/MeshPrimitives.h"
#include "engine/render/ProceduralTextures.h"

namespace engine::RenderAssets {

namespace {

// Keeps one table each for meshes, materials and textures, mapping a name to a shared object. The
// Find functions return the stored entry, or build a built-in, store it and return it, so a later
// lookup gets the same object. The Add functions write to the same tables, so an object added
// under a built-in's name takes its place. NameOf searches the other way, from pointer to name.
// The tables have no lock, so calls that may change one must not overlap.
template <typename T>
using Table = std::map<std::string, std::shared_ptr<T>, std::less<>>;

// A static inside the function is built on the first call, so the table is ready even when another
// static's initialiser asks for it.
Table<Mesh>& Meshes() {
    static Table<Mesh> t;
    return t;
}
Table<Material>& Materials() {
    static Table<Material> t;
    return t;
}
Table<Texture2D>& Textures() {
    static Table<Texture2D> t;
    return t;
}

// The procedural textures are made when first drawn: a headless run, which draws nothing, never
// spends its start-up on noise.
TexturePtr Deferred(const char* name, int width, int height, std::function<TexturePtr()> make) {
    TexturePtr texture = Texture2D::Deferred(width, height, make);
    // The move has to come last: the line above still needs a filled `make`.
    texture->SetRemake(std::move(make));
    texture->name = name;
    return texture;
}

TexturePtr BuiltInTexture(std::string_view name) {
    namespace Make = ProceduralTextures;
    // The size stands twice, once for the deferred texture and once inside the lambda that draws
    // it later. Change both together.
    if (name == "Procedural/Paper") return Deferred("Paper", 256, 256, [] { return Make::Paper(256); });
    if (name == "Procedural/WoodGrain")
        return Deferred("WoodGrain", 256, 256, [] { return Make::WoodGrain(256); });
    if (name == "Procedural/Stone") return Deferred("Stone", 256, 256, [] { return Make::Stone(256); });
    if (name == "Procedural/TiledFloor")
        return Deferred("TiledFloor", 512, 512, [] {
            return Make::TiledFloor({0.62f, 0.64f, 0.68f, 1.0f}, {0.5f, 0.52f, 0.56f, 1.0f}, 4, 512);
        });
    if (name == "Procedural/PavedFloor")
        return Deferred("PavedFloor", 512, 512, [] { return Make::PavedFloor(4, 512); });
    if (name == "Procedural/Fields") {
        // Seen far off and filling much of the screen: one mip level per lookup and no anisotropic
        // filtering keep it cheap on a CPU rasteriser, and haze hides what they would show.
        TexturePtr fields = Deferred("Fields", 256, 256, [] { return Make::Fields(6, 256); });
        fields->filterMode = FilterMode::Bilinear;
        fields->anisoLevel = 1;
        return fields;
    }
    if (name == "Procedural/Checker")
        return Deferred("Checker", 64, 64, [] {
            return Make::Checker({0.9f, 0.9f, 0.9f, 1}, {0.6f, 0.6f, 0.6f, 1});
        });
    if (name == "Procedural/Clouds") {
        auto clouds = Deferred("Clouds", 1024, 256, [] { return Make::Clouds(1024, 256); });
        // The sky reads its clouds at full size alone.
        clouds->mipmaps = false;
        return clouds;
    }
    if (name == "White") return Texture2D::White();
    return nullptr;
}

MaterialPtr BuiltInMaterial(std::string_view name) {
    if (name == "Default-Material") return Material::Create(ShaderKind::Standard, "Default-Material");
    if (name == "Default-Skybox") {
        auto sky = Material::Create(ShaderKind::Sky, "Default-Skybox");
        // Looked up by name instead of built here, so the sky shares its clouds with whatever else
        // names that texture, and picks up a replacement added earlier.
        sky->SetMainTexture(FindTexture("Procedural/Clouds"));
        sky->SetColor("_HillColor", {0.32f, 0.52f, 0.4f, 1.0f});
        return sky;
    }
    if (name == "Sprites-Default") return Material::Create(ShaderKind::Sprite, "Sprites-Default");
    if (name == "Default-Line") return Material::Create(ShaderKind::Line, "Default-Line");
    return nullptr;
}

template <typename T, typename Make>
std::shared_ptr<T> Find(Table<T>& table, std::string_view name, Make make) {
    // A stored null also counts as found, so the built-in of that name is not built.
    if (auto it = table.find(name); it != table.end()) return it->second;
    std::shared_ptr<T> built = make(name);
    // A failed lookup leaves no entry behind, so an asset added later under that name is found.
    if (built) table.emplace(std::string(name), built);
    return built;
}

template <typename T>
std::string NameIn(const Table<T>& table, const T* object) {
    // Compares addresses, not contents, one entry after another. The map is sorted by name, so an
    // object stored under both "A" and "B" is reported as "A".
    if (!object) return {};
    for (const auto& [name, entry] : table)
        if (entry.get() == object) return name;
    return {};
}

}  // namespace

MeshPtr FindMesh(std::string_view name) {
    return Find(Meshes(), name, [](std::string_view n) -> MeshPtr {
        PrimitiveType type;
        // `type` has no value until TypeFromName returns true, so it must be read only on that
        // branch.
        return MeshPrimitives::TypeFromName(n, type) ? MeshPrimitives::GetShared(type) : nullptr;
    });
}
MaterialPtr FindMaterial(std::string_view name) {
    return Find(Materials(), name, BuiltInMaterial);
}
TexturePtr FindTexture(std::string_view name) {
    return Find(Textures(), name, BuiltInTexture);
}

void AddMesh(const std::string& name, MeshPtr mesh) {
    // Changes later lookups only: whoever already holds the old mesh keeps it.
    Meshes()[name] = std::move(mesh);
}
void AddMaterial(const std::string& name, MaterialPtr material) {
    Materials()[name] = std::move(material);
}
void AddTexture(const std::string& name, TexturePtr texture) {
    Textures()[name] = std::move(texture);
}

std::string NameOf(const Mesh* mesh) {
    return NameIn(Meshes(), mesh);
}
std::string NameOf(const Material* material) {
    return NameIn(Materials(), material);
}
std::string NameOf(const Texture2D* texture) {
    return NameIn(Textures(), texture);
}

// Drops only the tables' own references. Objects held elsewhere live on, but NameOf no longer
// finds a name for them.
void Clear() {
    Meshes().clear();
    Materials().clear();
    Textures().clear();
}

}  // namespace engine::RenderAssets
