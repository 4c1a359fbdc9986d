/*
 * Maps each asset kind to its folder and to its printable name through two parallel switches, so a
 * new kind needs a case in both.
 */
#include "game/data/AssetPathConfig.h"

namespace game {

// The result is joined directly with a short name, so each folder constant must keep its trailing
// slash.
std::string AssetExtensions::GetPath(EAssetType kind) {
    switch (kind) {
        case EAssetType::Audio:
            return AssetPathConfig::Audio;
        case EAssetType::Config:
            return AssetPathConfig::Config;
        case EAssetType::EffectTemplate:
            return AssetPathConfig::EffectTemplate;
        case EAssetType::StageTemplate:
            return AssetPathConfig::StageTemplate;
        case EAssetType::MachineryBaseTemplate:
            return AssetPathConfig::MachineryBaseTemplate;
        case EAssetType::Texture:
            return AssetPathConfig::Texture;
        case EAssetType::UITemplate:
            return AssetPathConfig::UITemplate;
    }
    // Reached only by a value outside the enumerators, since every listed kind returns above.
    return "";
}

std::string AssetExtensions::GetName(EAssetType kind) {
    switch (kind) {
        case EAssetType::Audio:
            return "Audio";
        case EAssetType::Config:
            return "Config";
        case EAssetType::EffectTemplate:
            return "EffectTemplate";
        case EAssetType::StageTemplate:
            return "StageTemplate";
        case EAssetType::MachineryBaseTemplate:
            return "MachineryBaseTemplate";
        case EAssetType::Texture:
            return "Texture";
        case EAssetType::UITemplate:
            return "UITemplate";
    }
    // A value cast from 9, for example, gives "9", so an error message still shows which value was
    // passed.
    return std::to_string(static_cast<int>(kind));
}

}  // namespace game
