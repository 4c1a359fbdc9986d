// The table of quality levels. Level 1 is the default and must hold 60 frames a second on a CPU
// rasteriser at 1280 × 720; the higher levels spend more on shadows and edges.
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine::QualitySettings {

namespace {
bool g_software = false;
int g_level = defaultLevel;
QualityLevelSettings g_current = ForLevel(defaultLevel);
}  // namespace

QualityLevelSettings ForLevel(int level) {
    level = std::clamp(level, 0, levelCount - 1);
    static const QualityLevelSettings table[levelCount] = {
        {0, true, 512, 25.0f, 0, 120.0f, 1, 1, false},
        {1, true, 1024, 40.0f, 0, 200.0f, 1, 1, false},
        {2, true, 2048, 60.0f, 0, 400.0f, 4, 4, true},
        {3, true, 4096, 80.0f, 2, 1000.0f, 8, 4, true},
    };
    QualityLevelSettings settings = table[level];
    if (g_software && level == levelCount - 1) {
        settings.msaaSamples = table[level - 1].msaaSamples;
        settings.shadowResolution = table[level - 1].shadowResolution;
    }
    return settings;
}

bool SetQualityLevel(int level) {
    if (level < 0 || level >= levelCount) return false;
    g_level = level;
    g_current = ForLevel(level);
    return true;
}

void SetSoftwareRenderer(bool software) {
    g_software = software;
    g_current = ForLevel(g_level);
}
bool IsSoftwareRenderer() {
    return g_software;
}

int GetQualityLevel() {
    return g_current.level;
}
const QualityLevelSettings& Current() {
    return g_current;
}

const char* LevelName(int level) {
    static const char* names[levelCount] = {"Fastest", "Fast", "Good", "Beautiful"};
    return level >= 0 && level < levelCount ? names[level] : "";
}

}  // namespace engine::QualitySettings
