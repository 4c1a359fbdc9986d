// The UI root's layers, each a node under the root named exactly as the layer, drawn in this
// order (System frontmost); key routing walks them from the front.
#pragma once

namespace game {

enum class EUILayer {
    Bottom = 0,
    Layer1 = 1,
    Layer2 = 2,
    Layer3 = 3,
    Top = 4,
    Guide = 5,
    System = 6,
    Max__ = 7
};

inline const char* EUILayerName(EUILayer layer) {
    static const char* names[] = {"Bottom", "Layer1", "Layer2", "Layer3", "Top", "Guide", "System"};
    int i = static_cast<int>(layer);
    return i >= 0 && i < 7 ? names[i] : "";
}

}  // namespace game
