// The engine's quality levels 0-3 and what each one means for drawing. The game's quality
// controller picks a level; back ends read the current settings every frame, so a change shows on
// the next frame.
#pragma once

namespace engine {

struct QualityLevelSettings {
    int level = 1;
    bool shadows = true;
    int shadowResolution = 1024;   // texels on a side of the main light's shadow map
    float shadowDistance = 40.0f;  // shadows are drawn up to this far from the camera
    int msaaSamples = 0;           // 0: no multisampling
    float drawDistance = 200.0f;   // renderers farther than this from the camera are skipped
    int anisotropy = 1;            // texture filtering at grazing angles
    int shadowTaps = 2;            // filtered lookups per shadowed pixel (1, 2 or 4): softer edges
    // False: textures that ask for trilinear filtering read their nearest mip level alone, which
    // costs a CPU rasteriser half as much and shows only at the far end of long floors.
    bool trilinear = true;
};

namespace QualitySettings {
inline constexpr int levelCount = 4;
inline constexpr int defaultLevel = 1;
// Levels 0..3 apply and return true; any other value changes nothing and returns false.
bool SetQualityLevel(int level);
int GetQualityLevel();
const QualityLevelSettings& Current();
QualityLevelSettings ForLevel(int level);  // clamped to 0..3
const char* LevelName(int level);
// Whether drawing runs on a CPU rasteriser (the GL back end says so when it starts). There the top
// level keeps the level below's multisampling (none) and shadow map size: four samples a pixel
// and a 4096-texel shadow map cost a CPU four times the pixels and 64 MiB, and the frame rate
// falls under a tenth of the level below for edges a 1280x720 picture hardly shows. Its other
// settings (filtered shadows, anisotropy, draw distance) stay.
void SetSoftwareRenderer(bool software);
bool IsSoftwareRenderer();
}  // namespace QualitySettings

}  // namespace engine
