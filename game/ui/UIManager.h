// The UI frame: screens on layers, opened and closed by type. For now the shell the start
// sequence creates; the screens work fills it in.
#pragma once

#include "game/frame/SingletonTemplate.h"

namespace game {

class UIManager : public SingletonTemplate<UIManager> {
public:
    void Init() { _initialised = true; }
    bool initialised() const { return _initialised; }

private:
    friend class SingletonTemplate<UIManager>;
    UIManager() = default;
    bool _initialised = false;
};

}  // namespace game
