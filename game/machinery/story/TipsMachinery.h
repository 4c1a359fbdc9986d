// TipsMachinery: shows a tip (or, with disableSkip, an aside) when a ball enters its volume and asks
// it to close when the ball leaves; once the tip has closed it tells its mechanisms.
#pragma once

#include <vector>

#include "game/machinery/framework/BaseMachinery.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

class TipsMachinery : public BaseMachinery {
    ENGINE_COMPONENT(TipsMachinery)
public:
    int languageID = -1;  // text id; 0 or less disables the tip
    bool once = true;
    float fadeTime = 0.0f;  // seconds the tip stays once closing is asked
    bool disableSkip = false;
    ButtonMachineryMessage messageType = ButtonMachineryMessage::Open;
    std::vector<engine::Ref<BaseMachinery>> notifyMachinery;

    int excuteCount() const { return _excuteCount; }

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void TipClosed();

    // Every entry counts, shown or not, and failures do not reset it.
    int _excuteCount = 0;
};

}  // namespace game
