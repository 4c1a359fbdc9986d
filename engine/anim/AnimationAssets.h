// Controllers and clips as assets of the asset store: AssetStore::Get().Load<AnimatorControllerAsset>
// ("Stage/Anim/Switch") reads assets/Stage/Anim/Switch.json (see AnimatorController.h for the
// format); clip assets likewise (AnimationClip.h). Problems in a file are logged with its path and
// the JSON path; a controller that cannot be used loads as null.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Object.h"

namespace engine {

class AnimatorControllerAsset final : public Object {
public:
    std::shared_ptr<const AnimatorController> controller;
};

class AnimationClipAsset final : public Object {
public:
    std::shared_ptr<const AnimationClip> clip;
};

namespace AnimationAssets {
// The controller at an asset path, or null (missing or unusable).
std::shared_ptr<const AnimatorController> LoadController(const std::string& path);
std::shared_ptr<const AnimationClip> LoadClip(const std::string& path);
// A controller from JSON text (tests, tools); clip names not found inline load as clip assets.
std::shared_ptr<const AnimatorController> ControllerFromText(const std::string& text,
                                                             const std::string& fileName);
}  // namespace AnimationAssets

}  // namespace engine
