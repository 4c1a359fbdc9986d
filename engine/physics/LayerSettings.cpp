/*
 * Keeps the layer names, the 32 by 32 collision matrix and the optional gravity in one shared
 * instance. The matrix is one 32-bit row per layer, and each change to it raises the version that
 * others compare against. Load() works on copies of the names and rows and stores them as it goes,
 * so an unreadable file changes nothing while a bad entry costs only itself.
 */
#include "engine/physics/LayerSettings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kBuiltinNames[32] = {"Default", "TransparentFX", "IgnoreRaycast", "", "Water", "UI"};
}

LayerSettings& LayerSettings::Get() {
    static LayerSettings settings;
    return settings;
}

LayerSettings::LayerSettings() {
    // Entries past the six listed are null pointers, which a std::string must not be built from.
    for (int i = 0; i < 32; ++i) _names[i] = kBuiltinNames[i] ? kBuiltinNames[i] : "";
    CollideAll();
}

void LayerSettings::CollideAll() {
    _rows.fill(0xffffffffu);
    ++_version;
}

void LayerSettings::SetCollides(int a, int b, bool collide) {
    a = Clamp(a);
    b = Clamp(b);
    // An unchanged pair returns before the version is raised, so no needless re-filtering is
    // triggered.
    if (Collides(a, b) == collide) return;
    if (collide) {
        // Both rows are written to keep the matrix symmetric: for layers 2 and 5, bit 5 of row 2
        // and bit 2 of row 5.
        _rows[a] |= 1u << b;
        _rows[b] |= 1u << a;
    } else {
        _rows[a] &= ~(1u << b);
        _rows[b] &= ~(1u << a);
    }
    ++_version;
}

int LayerSettings::NameToLayer(const std::string& name) const {
    // Unnamed layers are stored as "", so an empty name would otherwise match the first of them.
    // With duplicate names the lowest layer wins.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (_names[i] == name) return i;
    return -1;
}

bool LayerSettings::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::ErrorF("Physics", "cannot read the project settings {}", path);
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::ErrorF("Physics", "{}: not a JSON object", path);
        return false;
    }
    // Starts from the current names, so layers the file does not mention keep theirs.
    std::array<std::string, 32> names = _names;
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_object()) {
            Log::ErrorF("Physics", "{}: /layers must be an object of number: name", path);
        } else {
            for (auto& [key, value] : it->items()) {
                char* end = nullptr;
                long n = std::strtol(key.c_str(), &end, 10);
                // `*end` rejects trailing characters: "12x" stops at the x. An empty key needs its
                // own test, since there `end` already points at the terminator and the number
                // reads as 0.
                if (key.empty() || *end || n < 0 || n > 31 || !value.is_string()) {
                    Log::ErrorF("Physics", "{}: /layers/{}: expected a layer 0-31 and a name", path, key);
                    continue;
                }
                names[static_cast<std::size_t>(n)] = value.get<std::string>();
            }
        }
    }
    // Must precede the pairs below: layerOf looks names up in `_names`, so a pair can use a name
    // given in this same file.
    _names = names;
    auto layerOf = [&](const nlohmann::json& v) -> int {
        if (v.is_number_integer()) {
            int n = v.get<int>();
            return n >= 0 && n <= 31 ? n : -1;
        }
        return v.is_string() ? NameToLayer(v.get<std::string>()) : -1;
    };
    std::array<std::uint32_t, 32> rows;
    // Begins with every pair colliding, so ignored pairs from an earlier load or from
    // SetCollides() do not carry over.
    rows.fill(0xffffffffu);
    const nlohmann::json* physics = j.contains("physics") ? &j["physics"] : nullptr;
    if (physics && physics->is_object()) {
        if (auto it = physics->find("ignoreLayerCollisions"); it != physics->end()) {
            if (!it->is_array()) {
                Log::ErrorF("Physics", "{}: /physics/ignoreLayerCollisions must be an array of pairs", path);
            } else {
                for (std::size_t i = 0; i < it->size(); ++i) {
                    const auto& pair = (*it)[i];
                    // Anything but a two-element array gives -1, as does an unknown name or a
                    // number outside 0-31; such numbers are not clamped here, so a typo cannot
                    // silently hit layer 0 or 31.
                    int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0]) : -1;
                    int b = pair.is_array() && pair.size() == 2 ? layerOf(pair[1]) : -1;
                    if (a < 0 || b < 0) {
                        Log::ErrorF("Physics",
                                    "{}: /physics/ignoreLayerCollisions/{}: expected two layers, got {}",
                                    path, i, pair.dump());
                        continue;
                    }
                    rows[a] &= ~(1u << b);
                    rows[b] &= ~(1u << a);
                }
            }
        }
        if (auto it = physics->find("gravity"); it != physics->end()) {
            if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
                (*it)[2].is_number()) {
                _gravity = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
                _hasGravity = true;
            } else {
                Log::ErrorF("Physics", "{}: /physics/gravity: expected three numbers, got {}", path,
                            it->dump());
            }
        }
    } else if (physics) {
        Log::ErrorF("Physics", "{}: /physics must be an object", path);
    }
    _rows = rows;
    ++_version;
    return true;
}

}  // namespace engine
