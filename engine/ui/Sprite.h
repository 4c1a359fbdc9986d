// Sprites: named rectangles of an atlas picture. An atlas is an asset of two files of our own,
// "<name>.json" (the sheet) beside the picture it names:
//   {"texture": "HUD.png", "sprites": [{"name": "ball", "x": 0, "y": 0, "w": 64, "h": 64,
//                                       "border": [l, b, r, t]}, ...]}
// x, y count from the picture's top-left in pixels; the border (optional) is what a sliced image
// keeps unstretched. Templates name a sprite "Altas/HUD/ball": the atlas asset "UI/Altas/HUD" and
// its sprite "ball".
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
    std::string name;  // the full reference ("Altas/HUD/ball") when it came from an atlas
    TexturePtr texture;
    glm::vec4 rect{0.0f};     // x, y (top-left), width, height in the texture's pixels
    glm::vec4 border{0.0f};   // left, bottom, right, top in pixels
    glm::vec2 uvMin() const;  // top-left
    glm::vec2 uvMax() const;  // bottom-right
    glm::vec2 size() const { return {rect.z, rect.w}; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

class SpriteAtlas : public Object {
public:
    const std::string& path() const { return _path; }
    SpritePtr GetSprite(const std::string& name) const;
    const std::vector<SpritePtr>& sprites() const { return _sprites; }
    const TexturePtr& texture() const { return _texture; }

    // Builds an atlas from a decoded sheet (the asset loader and tests).
    SpriteAtlas(std::string path, TexturePtr texture, std::vector<SpritePtr> sprites);

private:
    std::string _path;
    TexturePtr _texture;
    std::vector<SpritePtr> _sprites;
};

namespace Sprites {
// A sprite by its template reference "Altas/HUD/ball" (the atlas "UI/Altas/HUD"), through the
// asset store; null when the atlas or the sprite does not exist.
SpritePtr Find(const std::string& reference);
// A sprite covering a whole texture (procedural pictures, tests).
SpritePtr FromTexture(TexturePtr texture, std::string name = {});
// The grey version of a texture, made once (the grey material draws with it).
const Texture2D* Greyscale(const Texture2D* texture);
}  // namespace Sprites

}  // namespace engine
