/*
 * Builds the concrete GameAssetLoader behind the loader interface and forwards start-up to it.
 */
#include "game/data/AssetManager.h"

#include "game/data/GameAssetLoader.h"

namespace game {

AssetManager::AssetManager() : loader(std::make_unique<GameAssetLoader>()) {}

void AssetManager::Init() {
    loader->Init();
}

}  // namespace game
