// How UI values appear in templates: a sprite is its reference "Altas/HUD/ball" (see Sprite.h).
// Include from .cpp files only (it pulls in the JSON library).
#pragma once

#include "engine/scene/FieldTraits.h"
#include "engine/ui/Sprite.h"

namespace engine {

template <>
struct FieldTraits<SpritePtr> : PlainFieldTraits<SpritePtr> {
    static const char* TypeName() { return "Sprite"; }
    static bool Read(SpritePtr& out, const nlohmann::json& j, FieldReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) {
            ctx.Problem("expected a sprite name \"Altas/Name/sprite\", got " + j.dump());
            return false;
        }
        out = Sprites::Find(j.get<std::string>());
        if (!out) ctx.Problem("no sprite '" + j.get<std::string>() + "'");
        return out != nullptr;
    }
    static nlohmann::json Write(const SpritePtr& s) { return s ? nlohmann::json(s->name) : nlohmann::json(); }
};

}  // namespace engine
