// The folder of each asset kind under the assets folder, and the helpers that turn a kind into
// its folder and its name. An asset's path is its kind's folder followed directly by its short
// name, with no extension: "UI/UITemplate/" + "_UIRoot".
#pragma once

#include <string>

#include "game/data/EAssetType.h"

namespace game {

class AssetPathConfig {
public:
    static inline const std::string Audio = "Audio/";
    static inline const std::string Config = "Config/";
    static inline const std::string EffectTemplate = "Effect/EffectTemplate/";
    static inline const std::string StageTemplate = "Stage/";
    static inline const std::string MachineryBaseTemplate = "Stage/MachineryBase/";
    static inline const std::string Texture = "Stage/Texture/";
    static inline const std::string UITemplate = "UI/UITemplate/";
};

class AssetExtensions {
public:
    // The kind's folder; the empty text for a value that is not a kind (the name is then used bare).
    static std::string GetPath(EAssetType kind);
    // The kind's name as written in code ("UITemplate"); a value that is not a kind gives its number.
    static std::string GetName(EAssetType kind);
};

}  // namespace game
