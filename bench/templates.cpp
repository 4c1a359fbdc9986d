// Templates of 200 objects, each with a component of a few fields and a reference to its parent:
// copying the prototype (what every screen, ball and mechanism costs when it is made), and reading
// the file into a prototype (parse and build, what a first load costs).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"

namespace {

class BenchPart : public engine::Behaviour {
    ENGINE_COMPONENT(BenchPart)
public:
    float speed = 1.0f;
    int count = 0;
    glm::vec3 offset{0.0f};
    engine::Ref<engine::GameObject> owner;
};

}  // namespace

ENGINE_REGISTER(BenchPart, engine::Behaviour) {
    type.Field("speed", &BenchPart::speed);
    type.Field("count", &BenchPart::count);
    type.Field("offset", &BenchPart::offset);
    type.Field("owner", &BenchPart::owner);
}

namespace {

constexpr int kObjects = 200;

nlohmann::json Node(int& made, int depth) {
    nlohmann::json node = {{"name", "Part_" + std::to_string(made)},
                           {"position", {made * 0.5, 0, 1}},
                           {"rotation", {0, made % 360, 0}}};
    nlohmann::json part = {{"type", "BenchPart"}, {"speed", 2.5}, {"count", made}, {"offset", {1, 2, 3}}};
    part["owner"] = {{"ref", depth == 0 ? "." : ".."}};
    node["components"] = nlohmann::json::array({part});
    ++made;
    nlohmann::json children = nlohmann::json::array();
    // A root with a few groups of many objects, as a stage part or a screen is laid out.
    int fanOut = depth == 0 ? 10 : 19;
    for (int i = 0; i < fanOut && made < kObjects && depth < 2; ++i)
        children.push_back(Node(made, depth + 1));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

struct Fixture {
    std::filesystem::path dir;
    Fixture() {
        dir =
            std::filesystem::temp_directory_path() / ("rollwork-bench-templates-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "Bench");
        int made = 0;
        nlohmann::json root = Node(made, 0);
        std::ofstream(dir / "Bench" / "parts.json") << root.dump(1);
        engine::AssetStore::Get().SetRoot(dir);
    }
    ~Fixture() {
        engine::AssetStore::Get().Clear();
        engine::World::Get().Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

int CountObjects(const engine::GameObject* o) {
    int n = 1;
    for (engine::Transform* c : o->transform()->children()) n += CountObjects(c->gameObject());
    return n;
}

void BM_InstantiateTemplate200(benchmark::State& state) {
    Fixture fixture;
    engine::GameObject* prototype = engine::AssetStore::Get().LoadTemplate("Bench/parts");
    if (!prototype || CountObjects(prototype) != kObjects) {
        state.SkipWithError("the bench template did not load with 200 objects");
        return;
    }
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(prototype);
        benchmark::DoNotOptimize(copy);
        // Not timed: taking the copy away again, and the frame that runs its Starts.
        state.PauseTiming();
        engine::DestroyImmediate(copy);
        engine::World::Get().RunUpdate();
        state.ResumeTiming();
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

void BM_LoadTemplate200(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        engine::GameObject* prototype = engine::AssetStore::Get().LoadTemplate("Bench/parts");
        benchmark::DoNotOptimize(prototype);
        engine::AssetStore::Get().Unload("Bench/parts");
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_LoadTemplate200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
