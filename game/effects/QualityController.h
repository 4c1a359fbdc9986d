// The graphics quality level and the screen resolution the player chose on the settings screen,
// restored by the start sequence. It keeps the list of resolutions the settings screen offers: the
// display's own modes when there is a display, otherwise the current screen and three narrower
// sizes of the same shape.
#pragma once

#include <vector>

#include "engine/render/RenderDevice.h"
#include "game/core/SingletonTemplate.h"

namespace game {

class QualityController : public SingletonTemplate<QualityController> {
public:
    // The stored settings the settings screen writes and the start sequence reads.
    static constexpr const char* QUALITY_KEY = "_Quality_Num";        // int, default 1
    static constexpr const char* RESOLUTION_KEY = "ResolutionIndex";  // int, default -1: none chosen
    static constexpr int DEFAULT_QUALITY = 1;
    static constexpr int NO_RESOLUTION = -1;

    // The offered resolutions, fixed when the controller is made (its first use).
    std::vector<engine::Resolution> resolutions;

    const std::vector<engine::Resolution>& GetResolutions() const { return resolutions; }
    // Levels 0-3 become the engine's quality level of the same number; any other level changes
    // nothing. Answers whether the level was applied.
    bool SetQuality(int level);
    // The resolution at `index` of the list, full screen at its refresh rate; an index outside the
    // list (nothing chosen, or a list from another device) changes nothing. Answers whether it applied.
    bool SetResolution(int index);

    // The list offered when the platform has none, for a screen of `width` × `height`: the screen
    // itself, then widths 1080 (only when the screen is wider), 720 and 540 with the screen's aspect
    // ratio, heights truncated to whole pixels, all at 60 Hz. Empty for a screen with no area.
    static std::vector<engine::Resolution> BuildPhoneList(int width, int height);

private:
    friend class SingletonTemplate<QualityController>;
    QualityController();
};

}  // namespace game
