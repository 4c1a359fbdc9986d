#include "Overview.h"

#include <glm/common.hpp>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/stage/StageManager.h"

namespace directplay {

namespace {

enum class Step { Waiting, CameraView, Overview, Done };
Step g_step = Step::Waiting;
std::string g_path;

// The box around everything drawn below the map (the dead areas' volumes are not drawn).
bool StageBounds(glm::vec3& lo, glm::vec3& hi) {
    lo = glm::vec3(std::numeric_limits<float>::max());
    hi = -lo;
    bool any = false;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (root->name() != "MapRoot") continue;
        for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>()) {
            engine::Bounds b = r->bounds();
            lo = glm::min(lo, b.Min());
            hi = glm::max(hi, b.Max());
            any = true;
        }
    }
    return any;
}

// A camera straight above the stage, drawn after every other camera, fitting the whole map.
void PlaceOverviewCamera() {
    glm::vec3 lo, hi;
    if (!StageBounds(lo, hi)) {
        engine::Log::Warning("overview", "the stage has nothing drawn below its MapRoot");
        lo = glm::vec3(-10.0f), hi = glm::vec3(10.0f);
    }
    glm::vec3 centre = (lo + hi) * 0.5f;
    glm::vec3 size = hi - lo;
    float aspect = static_cast<float>(engine::RenderSystem::Get().GetWidth()) /
                   static_cast<float>(std::max(1, engine::RenderSystem::Get().GetHeight()));
    engine::GameObject* o = engine::GameObject::Create("OverviewCamera");
    o->transform()->SetPosition({centre.x, hi.y + 50.0f, centre.z});
    o->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});  // looking down, +z up the picture
    auto* cam = o->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = std::max(size.z, size.x / aspect) * 0.55f + 1.0f;
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = size.y + 200.0f;
    float top = -std::numeric_limits<float>::max();
    for (engine::Camera* c : engine::Camera::allCameras())
        if (c != cam) top = std::max(top, c->depth);
    cam->depth = top + 1.0f;
}

// The screens (HUD, joystick, talks) would cover the stage: the pictures are of the stage alone.
void HideScreens() {
    for (engine::Canvas* canvas : engine::Canvas::AllCanvases()) canvas->gameObject()->SetActive(false);
}

void AtEndOfFrame() {
    switch (g_step) {
        case Step::Waiting:
            if (game::StageManager::inst().state() == game::StageState::Playing) {
                HideScreens();
                g_step = Step::CameraView;
            }
            break;
        case Step::CameraView: {
            // This frame drew the stage camera where play starts.
            std::string view = CameraViewPath(g_path);
            if (engine::RenderSystem::Get().Screenshot(view))
                engine::Log::InfoF("overview", "camera view written to {}", view);
            PlaceOverviewCamera();
            g_step = Step::Overview;
            break;
        }
        case Step::Overview:
            // The runner writes this frame, the overview, to the file given as its screenshot.
            g_step = Step::Done;
            break;
        case Step::Done:
            break;
    }
}

}  // namespace

std::string CameraViewPath(const std::string& overviewPath) {
    std::filesystem::path p(overviewPath);
    std::filesystem::path ext = p.extension();
    return (p.parent_path() / (p.stem().string() + "-camera" + ext.string())).string();
}

void StartOverview(const std::string& path) {
    g_path = path;
    engine::MainLoop::Get().AddHook(engine::LoopPhase::EndOfFrame, "overview", [] { AtEndOfFrame(); });
}

bool OverviewOver() {
    return g_step == Step::Done;
}

bool OverviewDrawsThisFrame() {
    return g_step == Step::CameraView || g_step == Step::Overview;
}

}  // namespace directplay
