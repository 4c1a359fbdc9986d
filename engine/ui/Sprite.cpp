// Atlas assets: the sheet is read and the picture decoded off the main thread; the texture and
// sprites are made on it.
#include "engine/ui/Sprite.h"

#include <stb_image.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace engine {

// Loads sprite atlases and hands out their sprites by name. ReadAtlas checks the JSON sheet and
// takes the picture's size from its header; CreateAtlas turns that result into a texture with
// deferred pixels and one Sprite per valid entry. Sprites::Find splits a reference into atlas path
// and sprite name, loads the atlas through the AssetStore and asks it for the sprite. The sprites
// of an atlas share ownership of its texture, so a sprite that is still held keeps the texture
// alive. Greyscale keeps its own cache of grey copies.
glm::vec2 Sprite::uvMin() const {
    if (!texture) return {0.0f, 0.0f};
    return {rect.x / texture->GetWidth(), rect.y / texture->GetHeight()};
}
glm::vec2 Sprite::uvMax() const {
    if (!texture) return {1.0f, 1.0f};
    return {(rect.x + rect.z) / texture->GetWidth(), (rect.y + rect.w) / texture->GetHeight()};
}

SpriteAtlas::SpriteAtlas(std::string path, TexturePtr texture, std::vector<SpritePtr> sprites)
    : _path(std::move(path)), _texture(std::move(texture)), _sprites(std::move(sprites)) {}

SpritePtr SpriteAtlas::GetSprite(const std::string& name) const {
    for (const auto& s : _sprites) {
        const std::string& full = s->name;
        // Matches a whole trailing part of the path: "ball" fits "Altas/HUD/ball", where the
        // character before it (index 14 - 4 - 1 = 9) is '/', but not "Altas/HUD/redball". The
        // first match in sheet order wins.
        if (full.size() >= name.size() && full.compare(full.size() - name.size(), name.size(), name) == 0 &&
            (full.size() == name.size() || full[full.size() - name.size() - 1] == '/'))
            return s;
    }
    return nullptr;
}

namespace {

struct SheetEntry {
    std::string name;
    glm::vec4 rect{0.0f}, border{0.0f};
};
struct DecodedAtlas {  // the sheet, and the picture's place and size
    std::filesystem::path picture;
    int width = 0, height = 0;
    std::vector<SheetEntry> entries;
};

std::shared_ptr<void> ReadAtlas(const AssetFile& file) {
    std::ifstream in(file.file);
    // Parsing without exceptions: malformed text, or the empty input of a file that did not open,
    // comes back as a discarded value and is caught by the next check.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("texture") || !j["texture"].is_string() ||
        !j.contains("sprites") || !j["sprites"].is_array()) {
        Log::ErrorF("UI", "{}: an atlas sheet needs \"texture\" (a file name) and \"sprites\" (an array)",
                    file.file.string());
        return nullptr;
    }
    std::string picture = j["texture"].get<std::string>();
    if (!AssetStore::IsValidPath(picture)) {
        Log::ErrorF("UI", "{}: bad picture name {}", file.file.string(), picture);
        return nullptr;
    }
    auto decoded = std::make_shared<DecodedAtlas>();
    decoded->picture = file.file.parent_path() / picture;
    // The picture's size from its header: its pixels are decoded when first drawn (or read), so a
    // run that draws nothing never decodes them.
    int n = 0;
    // The size must be positive because the UV methods divide by it and the entries are checked
    // against it.
    if (!stbi_info(decoded->picture.c_str(), &decoded->width, &decoded->height, &n) || decoded->width <= 0 ||
        decoded->height <= 0) {
        Log::ErrorF("UI", "{}: cannot read the picture {}", file.file.string(), decoded->picture.string());
        return nullptr;
    }
    for (std::size_t i = 0; i < j["sprites"].size(); ++i) {
        const auto& s = j["sprites"][i];
        // A bad entry is logged and skipped, so the rest of the sheet still loads.
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            Log::ErrorF("UI", "{}: /sprites/{} needs a name", file.file.string(), i);
            continue;
        }
        SheetEntry e;
        e.name = s["name"].get<std::string>();
        auto num = [&](const char* k, float def) {
            return s.contains(k) && s[k].is_number() ? s[k].get<float>() : def;
        };
        // A missing size means the whole picture, not what remains beside x and y. In a 128 pixel
        // wide picture, an entry with x = 64 and no w reaches 64 + 128 = 192 and is rejected
        // below.
        e.rect = {num("x", 0), num("y", 0), num("w", float(decoded->width)),
                  num("h", float(decoded->height))};
        if (e.rect.x < 0 || e.rect.y < 0 || e.rect.z <= 0 || e.rect.w <= 0 ||
            e.rect.x + e.rect.z > decoded->width || e.rect.y + e.rect.w > decoded->height) {
            Log::ErrorF("UI", "{}: /sprites/{} ({}) lies outside the picture", file.file.string(), i, e.name);
            continue;
        }
        // A border of another length is ignored as a whole; in one of four, an element that is not
        // a number leaves its side at 0.
        if (s.contains("border") && s["border"].is_array() && s["border"].size() == 4)
            for (int k = 0; k < 4; ++k)
                if (s["border"][k].is_number()) e.border[k] = s["border"][k].get<float>();
        decoded->entries.push_back(std::move(e));
    }
    return decoded;
}

LoadedAsset CreateAtlas(const AssetFile& file, std::shared_ptr<void> data) {
    // The cast holds because the loader registered below pairs this function with ReadAtlas, which
    // stores a DecodedAtlas.
    auto* d = static_cast<DecodedAtlas*>(data.get());
    // Decoded when first drawn; once drawn, decoded again only if something reads the pixels.
    auto decode = [picture = d->picture] { return Texture2D::LoadFromFile(picture); };
    // The lambda holds its own copy of the picture's path, so it can still run after the decoded
    // sheet is gone.
    auto texture = Texture2D::Deferred(d->width, d->height, decode);
    texture->SetRemake(decode);
    texture->name = file.path;
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->filterMode = FilterMode::Bilinear;
    // Sprite references drop the kind folder: "UI/Altas/HUD" holds "Altas/HUD/<name>".
    std::string prefix = file.path.rfind("UI/", 0) == 0 ? file.path.substr(3) : file.path;
    std::vector<SpritePtr> sprites;
    for (auto& e : d->entries) {
        auto s = std::make_shared<Sprite>();
        // The entry "ball" of the asset "UI/Altas/HUD" becomes "Altas/HUD/ball", the form in which
        // Find receives it.
        s->name = prefix + "/" + e.name;
        s->texture = texture;
        s->rect = e.rect;
        s->border = e.border;
        sprites.push_back(std::move(s));
    }
    LoadedAsset out;
    out.owned = std::make_unique<SpriteAtlas>(file.path, texture, std::move(sprites));
    // A plain pointer to the atlas that out.owned holds, so it is taken after that is set.
    out.object = out.owned.get();
    return out;
}

// Initialising this constant registers the loader as a side effect; the value itself is not read.
[[maybe_unused]] const bool registered = [] {
    AssetLoader loader;
    loader.type = typeid(SpriteAtlas);
    loader.extensions = {".json"};
    loader.read = ReadAtlas;
    loader.create = CreateAtlas;
    AssetStore::RegisterLoader(std::move(loader));
    return true;
}();

}  // namespace

namespace Sprites {

SpritePtr Find(const std::string& reference) {
    auto slash = reference.rfind('/');
    // Both parts must be non-empty: "ball", "/ball" and "HUD/" all give null.
    if (slash == std::string::npos || slash == 0 || slash + 1 == reference.size()) return nullptr;
    std::string atlasPath = "UI/" + reference.substr(0, slash);
    if (!AssetStore::IsValidPath(atlasPath)) return nullptr;
    auto* atlas = AssetStore::Get().Load<SpriteAtlas>(atlasPath);
    return atlas ? atlas->GetSprite(reference.substr(slash + 1)) : nullptr;
}

SpritePtr FromTexture(TexturePtr texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // The size is read before the texture is moved away below. Without a texture the rectangle
    // stays zero.
    if (texture) s->rect = {0.0f, 0.0f, float(texture->GetWidth()), float(texture->GetHeight())};
    s->texture = std::move(texture);
    return s;
}

// The cache owns the copy, so callers must not delete it. The pointer holds until a call finds a
// newer version of the same texture and replaces the entry.
const Texture2D* Greyscale(const Texture2D* texture) {
    // By resource id, never reused, so a freed texture's address cannot find a stale copy.
    static std::map<std::uint64_t, std::pair<std::uint32_t, std::shared_ptr<Texture2D>>> cache;
    if (!texture) return nullptr;
    if (texture->GetFormat() == TextureFormat::Alpha8) return texture;  // white already: nothing to grey
    auto& entry = cache[texture->GetResourceId()];
    // True for a new entry and after the source's version has changed.
    if (!entry.second || entry.first != texture->GetVersion()) {
        std::vector<std::uint8_t> px = texture->GetPixels();
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            // The weights add up to 256, so the shift by 8 brings the sum back to a byte: white
            // gives 255 * 256 >> 8 = 255, pure red 255 * 77 >> 8 = 76. Alpha is left as it was.
            auto l = static_cast<std::uint8_t>((px[i] * 77 + px[i + 1] * 150 + px[i + 2] * 29) >> 8);
            px[i] = px[i + 1] = px[i + 2] = l;
        }
        auto grey = std::make_shared<Texture2D>(texture->GetWidth(), texture->GetHeight());
        grey->SetPixels(std::move(px));
        grey->name = texture->name + "/Grey";
        grey->wrapMode = texture->wrapMode;
        grey->filterMode = texture->filterMode;
        entry = {texture->GetVersion(), grey};
    }
    return entry.second.get();
}

}  // namespace Sprites
}  // namespace engine
