// Drawing the first stage (the shipped scene Stage_1_1 with a wooden ball at its first start point)
// at 1280 × 720 on the CPU rasteriser, one frame per iteration, per quality level. The camera
// starts at the stage camera's start pose and glides along the first part as it would following
// the ball. Counters: draw calls (shadow pass included), triangles, bytes uploaded in the last
// frame, allocations per steady frame (should be none) and frames per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/glm.hpp>

#include "bench/support/RenderCounters.h"
#include "engine/app/EngineSystems.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace engine;

bool StartHeadless() {
    static bool started = [] {
        AssetStore::Get().SetRoot(ROLLWORK_ASSETS_DIR);
        InstallEngineSystems();
        RenderOptions options;
        options.backend = RenderBackend::Headless;
        options.width = 1280;
        options.height = 720;
        options.softwareRendering = true;
        return RenderSystem::Get().Init(options);
    }();
    return started;
}

Transform* FindInScene(const char* root, const char* path) {
    for (GameObject* o : SceneManager::GetActiveScene().GetRootGameObjects())
        if (o->name() == root) return o->transform()->Find(path);
    return nullptr;
}

// The stage, the ball at the first start point and a camera; the camera, or null when the stage
// or the ball cannot be loaded.
Camera* LoadStage(glm::vec3& start) {
    World::Get().Reset();
    RenderSettings::Reset();
    if (!SceneManager::LoadScene("Stage_1_1")) return nullptr;
    Transform* born = FindInScene("MapRoot", "Part_1/StartPoint/Start/BornPoint");
    GameObject* ball = AssetStore::Get().LoadTemplate("Stage/MachineryBase/ball_kinematic_wood_03");
    if (!born || !ball) return nullptr;
    start = born->position();
    Instantiate(ball, start, born->rotation());
    GameObject* eye = GameObject::Create("BenchCamera");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->farClipPlane = 400.0f;
    return camera;
}

// The stage camera's offset at its start: 9 units away, 55° above, behind the ball.
void PlaceCamera(Camera* camera, const glm::vec3& target) {
    const float pitch = glm::radians(55.0f);
    camera->transform()->SetPosition(target + glm::vec3(0.0f, std::sin(pitch), -std::cos(pitch)) * 9.0f);
    camera->transform()->LookAt(target, glm::vec3(0.0f, 1.0f, 0.0f));
}

void BM_DrawFirstStage(benchmark::State& state) {
    if (!StartHeadless()) {
        state.SkipWithError("no OpenGL through EGL");
        return;
    }
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    glm::vec3 start(0.0f);
    Camera* camera = LoadStage(start);
    if (!camera) {
        state.SkipWithError("the first stage or the ball template could not be loaded");
        return;
    }
    RenderSystem& render = RenderSystem::Get();
    PlaceCamera(camera, start);
    // Warm up: the first frames upload meshes and textures and size the shadow map.
    for (int i = 0; i < 3; ++i) render.RenderFrame();
    render.GetDevice().Finish();

    const long before = testsupport::AllocationCount();
    float t = 0.0f;
    for (auto _ : state) {
        // Along the first floor and back (12 units), as the camera follows the ball down the part.
        t += 1.0f / 60.0f;
        float along = 6.0f - 6.0f * std::cos(t * 0.5f);
        PlaceCamera(camera, start + glm::vec3(0.0f, 0.0f, along));
        render.RenderFrame();
        render.GetDevice().Finish();
    }
    const long allocations = testsupport::AllocationCount() - before;
    const RenderStats& stats = render.GetStats();
    benchsupport::ReportRenderCounters(state, stats, allocations);
    World::Get().Reset();
    QualitySettings::SetQualityLevel(QualitySettings::defaultLevel);
}
BENCHMARK(BM_DrawFirstStage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
