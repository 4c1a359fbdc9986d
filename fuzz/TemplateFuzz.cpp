// Fuzz entry point: template files. The text is stored as a template in a scratch assets folder
// (beside a small template it may nest, and able to nest itself) and loaded through the asset
// store, with every component type of the engine and the game registered. Whatever it holds, the
// load ends with a prototype or none, and clearing the store and the world leaves nothing behind.
#include <cstddef>
#include <cstdint>

#include "engine/assets/AssetStore.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzz::QuietLog();
        fuzz::WriteFile(fuzz::ScratchDir() / "Fuzz/lamp.json",
                        R"({"name": "Lamp", "position": [1, 2, 3], "children": [{"name": "Bulb"}]})");
        engine::AssetStore::Get().SetRoot(fuzz::ScratchDir());
        return true;
    }();
    (void)ready;
    fuzz::WriteFile(fuzz::ScratchDir() / "Fuzz/input.json", fuzz::AsText(data, size));
    (void)engine::AssetStore::Get().LoadTemplate("Fuzz/input");
    engine::AssetStore::Get().Clear();
    engine::World::Get().Reset();
    return 0;
}
