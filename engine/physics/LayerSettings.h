// The project's physics settings file (assets/ProjectSettings.json):
//
//   { "layers": {"0": "Default", "11": "UserBall", ...},
//     "physics": { "gravity": [0, -9.81, 0],
//                  "ignoreLayerCollisions": [["Bullet", "Bullet"], ["Skybox", 11]] } }
//
// Layers are named by number or by name. Every pair not listed collides; the list names the pairs
// that ignore each other (in both directions). A bad file or entry is reported and skipped; the
// matrix is left as it was for a file that cannot be read.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class LayerSettings {
public:
    static LayerSettings& Get();

    // Collides: bit b of row a set when layers a and b collide (kept symmetric).
    bool Collides(int a, int b) const { return (_rows[Clamp(a)] >> Clamp(b)) & 1u; }
    void SetCollides(int a, int b, bool collide);
    void CollideAll();
    std::uint32_t Row(int layer) const { return _rows[Clamp(layer)]; }
    // Bumped whenever the matrix changes, so the physics world can re-filter its pairs.
    unsigned version() const { return _version; }

    const std::string& LayerName(int layer) const { return _names[Clamp(layer)]; }
    // The layer of a name, or -1.
    int NameToLayer(const std::string& name) const;

    // Reads the file at `path` (the main loop passes <assets>/ProjectSettings.json).
    bool Load(const std::string& path);
    // The gravity the last loaded file gave, if it gave one.
    bool hasGravity() const { return _hasGravity; }
    const std::array<float, 3>& gravity() const { return _gravity; }

private:
    LayerSettings();
    static int Clamp(int layer) { return layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    std::array<std::uint32_t, 32> _rows{};
    std::array<std::string, 32> _names;
    unsigned _version = 0;
    bool _hasGravity = false;
    std::array<float, 3> _gravity{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
