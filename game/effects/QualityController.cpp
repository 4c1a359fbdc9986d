// Quality levels and resolutions: the list is made once, and on the first start the current screen's
// place in it is remembered as the chosen resolution.
#include "game/effects/QualityController.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/render/RenderSystem.h"

namespace game {

namespace {
constexpr int kPhoneRefreshRate = 60;
}

std::vector<engine::Resolution> QualityController::BuildPhoneList(int width, int height) {
    std::vector<engine::Resolution> list;
    if (width <= 0 || height <= 0) return list;
    // height / (width / newWidth) in whole numbers: a float ratio can land a hair under the exact
    // height and truncate to one pixel less.
    auto scaled = [&](int newWidth) {
        int h = static_cast<int>(static_cast<std::int64_t>(newWidth) * height / width);
        return engine::Resolution{newWidth, h, kPhoneRefreshRate};
    };
    list.push_back({width, height, kPhoneRefreshRate});
    if (width > 1080) list.push_back(scaled(1080));
    list.push_back(scaled(720));
    list.push_back(scaled(540));
    return list;
}

QualityController::QualityController() {
    engine::RenderSystem& render = engine::RenderSystem::Get();
    const int width = render.GetWidth();
    const int height = render.GetHeight();
    resolutions = render.GetResolutions();
    if (resolutions.empty()) resolutions = BuildPhoneList(width, height);

    if (engine::StoredSettings::GetInt(RESOLUTION_KEY, NO_RESOLUTION) == NO_RESOLUTION) {
        const engine::Resolution current{width, height, kPhoneRefreshRate};
        auto it = std::find(resolutions.begin(), resolutions.end(), current);
        int index = it == resolutions.end() ? NO_RESOLUTION : static_cast<int>(it - resolutions.begin());
        engine::StoredSettings::SetInt(RESOLUTION_KEY, index);
    }
}

bool QualityController::SetQuality(int level) {
    if (!engine::RenderSystem::Get().SetQualityLevel(level)) {
        engine::Log::WarningF("QualityController", "quality level {} is not one of 0-3; the quality stays {}",
                              level, engine::RenderSystem::Get().GetQualityLevel());
        return false;
    }
    return true;
}

bool QualityController::SetResolution(int index) {
    if (index < 0 || index >= static_cast<int>(resolutions.size())) {
        // -1 is the usual "nothing chosen"; any other index comes from another device's list.
        if (index != NO_RESOLUTION)
            engine::Log::WarningF("QualityController",
                                  "resolution {} is not in the list of {}; the screen stays", index,
                                  resolutions.size());
        return false;
    }
    const engine::Resolution& r = resolutions[static_cast<std::size_t>(index)];
    if (!engine::RenderSystem::Get().SetResolution(r.width, r.height, true, r.refreshRate)) {
        engine::Log::WarningF("QualityController", "the screen could not be set to {}x{} at {} Hz", r.width,
                              r.height, r.refreshRate);
        return false;
    }
    return true;
}

}  // namespace game
