// The kinds of asset the game loads by short name; each kind has a folder (AssetPathConfig).
#pragma once

namespace game {

enum class EAssetType {
    Audio = 0,
    Config = 1,
    EffectTemplate = 2,
    StageTemplate = 3,
    MachineryBaseTemplate = 4,
    Texture = 5,
    UITemplate = 6,
};

}  // namespace game
