// Quality levels and screen resolutions, restored at start. For now it remembers what it was asked;
// the renderer work maps the levels to real render settings.
#pragma once

#include "game/frame/SingletonTemplate.h"

namespace game {

class QualityController : public SingletonTemplate<QualityController> {
public:
    void SetQuality(int level) { _quality = level; }
    void SetResolution(int index) { _resolution = index; }
    int quality() const { return _quality; }
    int resolution() const { return _resolution; }

private:
    friend class SingletonTemplate<QualityController>;
    QualityController() = default;
    int _quality = 1;
    int _resolution = -1;
};

}  // namespace game
