// Drawing a stage-sized scene (about 200 objects: floor tiles, rails, posts, coins, a ball, a sun
// with soft shadows, the sky) at 1280 × 720 on the CPU rasteriser through the scene components and
// the render system, per quality level. Counters: draw calls, triangles, allocations per frame
// (a steady frame should make none), and frames per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "bench/support/RenderCounters.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace engine;

// Objects of one kind share the primitive's mesh and the material passed in, so a new object adds
// no mesh or material of its own.
GameObject* Add(const char* name, PrimitiveType mesh, const MaterialPtr& material, glm::vec3 position,
                glm::vec3 scale, glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(position);
    o->transform()->SetEulerAngles(euler);
    o->transform()->SetLocalScale(scale);
    o->AddComponent<MeshFilter>()->mesh = MeshPrimitives::GetShared(mesh);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return o;
}

// The camera belongs to its game object, so the pointer holds only until the next World reset. The
// count covers the drawn meshes: 90 tiles, 60 posts and rails, 40 coins, 6 ramps and the ball make
// 197; the sun and camera are left out.
struct Stage {
    Camera* camera = nullptr;
    int objects = 0;
};

// A track 10 wide and 60 long of floor tiles, with rails on posts on both sides, coins along it,
// a few ramps and a wooden ball near the start.
Stage BuildStage() {
    // Both resets come first: objects of an earlier run would otherwise be drawn as well, and a
    // later settings reset would undo the fog set here.
    World::Get().Reset();
    RenderSettings::Reset();  // the default sky: clouds and hills
    RenderSettings::fogAndAmbient.ambientLight = {0.5f, 0.55f, 0.6f, 1.0f};
    RenderSettings::fogAndAmbient.fog = true;
    RenderSettings::fogAndAmbient.fogMode = FogMode::Linear;
    RenderSettings::fogAndAmbient.fogColor = {0.8f, 0.88f, 0.96f, 1.0f};
    // Linear fog grows evenly between the two distances: nothing up to 40, half at 80, full at
    // 120. The far end of the track, about 62 from the camera's start, is therefore a little over
    // a quarter fogged.
    RenderSettings::fogAndAmbient.fogStartDistance = 40.0f;
    RenderSettings::fogAndAmbient.fogEndDistance = 120.0f;
    auto floor = Material::Create(ShaderKind::Standard, "Floor");
    floor->SetMainTexture(
        ProceduralTextures::TiledFloor({0.26f, 0.58f, 0.24f, 1}, {0.19f, 0.47f, 0.17f, 1}, 2));
    floor->SetFloat("_Glossiness", 0.15f);
    auto metal = Material::Create(ShaderKind::Standard, "Rail");
    metal->SetColor({0.7f, 0.72f, 0.76f, 1});
    metal->SetFloat("_Glossiness", 0.85f);
    metal->SetFloat("_Metallic", 0.8f);
    auto post = Material::Create(ShaderKind::Standard, "Post");
    post->SetMainTexture(ProceduralTextures::WoodGrain());
    auto coin = Material::Create(ShaderKind::Standard, "Coin");
    coin->SetColor({0.95f, 0.8f, 0.2f, 1});
    coin->SetFloat("_Glossiness", 0.7f);
    coin->SetFloat("_Metallic", 1.0f);
    auto stone = Material::Create(ShaderKind::Standard, "Ramp");
    stone->SetMainTexture(ProceduralTextures::Stone());
    auto ball = Material::Create(ShaderKind::Standard, "Ball");
    ball->SetMainTexture(ProceduralTextures::WoodGrain(256, 7));
    ball->SetFloat("_Glossiness", 0.6f);

    Stage stage;
    // The spacing equals the tile size, so the floor has no gaps: three columns of 3.4 span x from
    // -5.1 to 5.1. A centre at -0.25 with thickness 0.5 puts the top at y = 0, where the posts and
    // the ball stand.
    for (int z = 0; z < 30; ++z)
        for (int x = 0; x < 3; ++x, ++stage.objects)
            Add("tile", PrimitiveType::Cube, floor, {(x - 1) * 3.4f, -0.25f, z * 2.0f}, {3.4f, 0.5f, 2.0f});
    // Posts stand every 4 units; each rail is centred 2 further on, midway to the next post, and
    // turned 90 degrees about x to lie along the track.
    for (int z = 0; z < 15; ++z)
        for (float side : {-5.4f, 5.4f}) {
            Add("post", PrimitiveType::Cube, post, {side, 0.5f, z * 4.0f}, {0.25f, 1.0f, 0.25f});
            Add("rail", PrimitiveType::Cylinder, metal, {side, 0.85f, z * 4.0f + 2.0f}, {0.12f, 2.0f, 0.12f},
                {90, 0, 0});
            stage.objects += 2;
        }
    // The sine keeps the coins within 3 of the middle while each turns 20 degrees further than the
    // last. Coin 10 is at x = 3 sin 7, about 1.97, and z = 19, turned by 200 degrees.
    for (int i = 0; i < 40; ++i, ++stage.objects)
        Add("coin", PrimitiveType::Cylinder, coin, {std::sin(i * 0.7f) * 3.0f, 0.6f, 6.0f + i * 1.3f},
            {0.6f, 0.04f, 0.6f}, {90, i * 20.0f, 0});
    for (int i = 0; i < 6; ++i, ++stage.objects)
        Add("ramp", PrimitiveType::Wedge, stone, {i % 2 ? 3.0f : -3.0f, 0.4f, 12.0f + i * 7.0f},
            {2.5f, 0.8f, 3.0f});
    Add("ball", PrimitiveType::Sphere, ball, {0, 0.5f, 3.0f}, glm::vec3(1.0f));
    ++stage.objects;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({45, -40, 0});
    Light* light = sun->AddComponent<Light>();
    light->shadows = LightShadows::Soft;
    light->shadowStrength = 0.8f;
    light->color = {1.0f, 0.97f, 0.9f, 1.0f};
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({0, 3.5f, -3.5f});
    // Must follow SetPosition, as the direction is worked out from where the camera stands.
    eye->transform()->LookAt({0, 0.5f, 6.0f});
    stage.camera = eye->AddComponent<Camera>();
    stage.camera->fieldOfView = 60.0f;
    return stage;
}

// The static initialiser runs Init once for the whole process and keeps its result, so every
// quality level shares one renderer and a failed start is not tried again.
bool StartHeadless() {
    static bool started = [] {
        RenderOptions options;
        options.width = 1280;
        options.height = 720;
        options.softwareRendering = true;
        return RenderSystem::Get().Init(options);
    }();
    return started;
}

void BM_RenderStageFrame(benchmark::State& state) {
    if (!StartHeadless()) {
        state.SkipWithError("no OpenGL through EGL");
        return;
    }
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    Stage stage = BuildStage();
    RenderSystem& render = RenderSystem::Get();
    // Warm up: the first frames upload meshes and textures.
    for (int i = 0; i < 3; ++i) render.RenderFrame();
    // Waits for the warm-up drawing to end, so that none of it is left over for the first timed
    // frame.
    render.GetDevice().Finish();
    // Taken before the allocation count is read, so an optional screenshot does not show up in the
    // figures.
    if (const char* shot = std::getenv("ROLLWORK_BENCH_SCREENSHOT")) render.Screenshot(shot);

    const long before = testsupport::AllocationCount();
    float t = 0.0f;
    for (auto _ : state) {
        // The camera drifts forward as it would following the ball, so culling has work to do.
        t += 1.0f / 60.0f;
        // Time advances by iteration, not by the clock, so frame n has the same view on any
        // machine. The camera moves forward 1 unit a second and jumps back every 10: at t = 12 it
        // is at z = -3.5 + 2 = -1.5.
        stage.camera->transform()->SetPosition({std::sin(t) * 0.5f, 3.5f, -3.5f + std::fmod(t, 10.0f)});
        render.RenderFrame();
        // GL may only queue the work; without this wait the timing could miss much of the
        // rasterising.
        render.GetDevice().Finish();
    }
    const long allocations = testsupport::AllocationCount() - before;
    const RenderStats& stats = render.GetStats();
    state.counters["objects"] = stage.objects;
    benchsupport::ReportRenderCounters(state, stats, allocations);
    World::Get().Reset();
    // Puts the quality level back, so that benchmarks run after this one do not inherit the last
    // level tested.
    QualitySettings::SetQualityLevel(QualitySettings::defaultLevel);
}
// Runs quality levels 0 to 3. Wall time is used because the main thread's CPU time would leave out
// the time it spends waiting in Finish.
BENCHMARK(BM_RenderStageFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side alone: gathering the components into the frame description.
void BM_GatherStage(benchmark::State& state) {
    BuildStage();
    FrameDescription frame;
    // A first gather lets the frame's lists grow to the stage's size; the loop then reuses the
    // same description, so the count shows the steady state.
    RenderSystem::Get().Gather(frame);
    const long before = testsupport::AllocationCount();
    for (auto _ : state) {
        RenderSystem::Get().Gather(frame);
        benchmark::DoNotOptimize(frame.draws.data());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(testsupport::AllocationCount() - before) /
                           static_cast<double>(state.iterations()));
    state.counters["draws"] = static_cast<double>(frame.draws.size());
    World::Get().Reset();
}
BENCHMARK(BM_GatherStage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
