// ArticleCheckMachinery: when the player rolls in, checks that the player holds enough unused
// copies of the articles it lists; opens its targets when so, closes them and shows why when not.
// It uses nothing up.
#pragma once

#include <vector>

#include "game/machinery/framework/BaseMachinery.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/story/ArticleItem.h"

namespace game {

class ArticleCheckMachinery : public BaseMachinery {
    ENGINE_COMPONENT(ArticleCheckMachinery)
public:
    std::vector<ArticleItem> articleList;
    std::vector<engine::Ref<BaseMachinery>> machineries;
    ButtonMachineryMessage machineryMessage = ButtonMachineryMessage::Open;
    bool isSingleUse = false;
    int failureMsg = 0;  // text id; 0 or less: the default text
    float showTime = 2.0f;

    static constexpr int kCheckMachineCountFail = 11039;

    bool Check() const;
    void ResetAsync() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void CheckMachineryValid(MachineryReport& report) override;

private:
    void SendToTargets(const char* message);
};

}  // namespace game
