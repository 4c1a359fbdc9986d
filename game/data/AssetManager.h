// AssetManager: the service that holds the game's asset loader; everything the game loads by
// kind and short name goes through `AssetManager::inst().loader`.
#pragma once

#include <memory>

#include "game/core/SingletonTemplate.h"
#include "game/data/IAssetLoader.h"

namespace game {

class AssetManager : public SingletonTemplate<AssetManager> {
public:
    const std::unique_ptr<IAssetLoader> loader;

    // Called once at start, first among the services.
    void Init();

private:
    friend class SingletonTemplate<AssetManager>;
    AssetManager();
};

}  // namespace game
