/*
 * Turns incoming counts into lit slots. Button messages and ball triggers all end in AddCount,
 * which clamps `_count` between zero and `_maxCount`, redraws the row, signals the targets when
 * the full mark is reached or left, and then updates the guide screen. OnInit has to run first,
 * because it collects the slots and derives `_maxCount`. Slot indices refer to `hides` when that
 * list has entries and to `lights` otherwise, so both kinds of row share the same counting.
 */
#include "game/machinery/guides/LightingsControlMachinery.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/guides/GuideScreens.h"

namespace game {

ENGINE_REGISTER(LightingsControlMachinery, BaseMachinery) {
    type.Field("messageType", &LightingsControlMachinery::messageType);
    type.Field("mask", &LightingsControlMachinery::mask);
    type.Field("targetMachinery", &LightingsControlMachinery::targetMachinery);
    type.Field("moreMachinery", &LightingsControlMachinery::moreMachinery);
    type.Field("lightParent", &LightingsControlMachinery::lightParent);
    type.Field("hides", &LightingsControlMachinery::hides);
    type.Field("perLightNeedCount", &LightingsControlMachinery::perLightNeedCount);
    type.Field("exitSubtract", &LightingsControlMachinery::exitSubtract);
    type.Field("showUI", &LightingsControlMachinery::showUI);
    type.Handler(MachineryMessages::ButtonMachinerySummator,
                 &LightingsControlMachinery::ButtonMachinerySummator);
    type.Handler(MachineryMessages::ButtonMachinerySubtracter,
                 &LightingsControlMachinery::ButtonMachinerySubtracter);
    type.Handler(MachineryMessages::ButtonMachineryIncrement,
                 &LightingsControlMachinery::ButtonMachineryIncrement);
    type.Handler(MachineryMessages::ButtonMachineryDecrement,
                 &LightingsControlMachinery::ButtonMachineryDecrement);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &LightingsControlMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &LightingsControlMachinery::ButtonMachineryClose);
}

void LightingsControlMachinery::CheckMachineryValid(MachineryReport& report) {
    if (hides.empty() && !lightParent) report.Problem("lightParent", "is not set and there are no covers");
    if (perLightNeedCount < -1) report.Problem("perLightNeedCount", "must be -1 or more");
}

int LightingsControlMachinery::SlotCount() const {
    return hides.empty() ? static_cast<int>(lights.size()) : static_cast<int>(hides.size());
}

void LightingsControlMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    lights.clear();
    // Children that are inactive at this moment get no slot, which also lowers the full count.
    if (hides.empty() && lightParent)
        for (engine::Transform* c : lightParent->children())
            if (c->gameObject()->activeSelf()) lights.emplace_back(c->gameObject());
    // With 4 slots and 3 counts per slot the full count is 12; with -1 per slot it is -4, and the
    // row fills by counting down.
    _maxCount = SlotCount() * perLightNeedCount;
    for (int i = 0; i < SlotCount(); ++i) SetSlot(i, false);
}

// A cover works inversely to a light: a lit slot hides its cover, while a light stays active
// itself and shows its children. A reference that yields null draws nothing, but its slot still
// counts.
void LightingsControlMachinery::SetSlot(int index, bool on) {
    if (!hides.empty()) {
        if (engine::Transform* cover = hides[static_cast<std::size_t>(index)].Get())
            cover->gameObject()->SetActive(!on);
        return;
    }
    if (engine::GameObject* light = lights[static_cast<std::size_t>(index)].Get())
        for (engine::Transform* glow : light->transform()->children()) glow->gameObject()->SetActive(on);
}

// Integer division drops the unfinished slot: 7 counts at 3 per slot light 2. Zero has to be
// handled before the division, and at -1 per slot a `_count` of -3 lights 3.
int LightingsControlMachinery::litSlots() const {
    if (perLightNeedCount == 0) return 0;
    if (perLightNeedCount == -1) return -_count;
    return _count / perLightNeedCount;
}

void LightingsControlMachinery::AddCount(int v) {
    if (SlotCount() == 0) return;
    const int old = _count;
    // With -1 counts per slot the full count is negative: the bounds come in either order.
    _count = std::clamp(old + v, std::min(0, _maxCount), std::max(0, _maxCount));
    const int lit = litSlots();
    for (int i = 0; i < SlotCount(); ++i) SetSlot(i, i < lit);
    // Targets hear about changes only. With a maximum of 12, adding 5 to 11 clamps to 12 and sends
    // open once; another hit stays at 12 and sends nothing; the step back to 11 sends close.
    if (_count != old && _count == _maxCount) Send(true);
    if (old == _maxCount && _count != _maxCount) Send(false);
    // Without `showUI` the OnValueChanged listener is not called either.
    if (!showUI) return;
    if (_count == _maxCount) {
        if (GuideScreens::closeBossHealthBar) GuideScreens::closeBossHealthBar();
    } else if (GuideScreens::openBossHealthBar &&
               !(GuideScreens::bossHealthBarOpen && GuideScreens::bossHealthBarOpen())) {
        GuideScreens::openBossHealthBar(this);
    }
    // Reports what is still missing first: at 7 of 12 the listener gets 5 and 12.
    if (OnValueChanged) OnValueChanged(_maxCount - _count, _maxCount);
}

void LightingsControlMachinery::Send(bool open) {
    const char* name = ButtonMachineryMessageName(messageType, open);
    if (!name) return;
    const engine::Value value{engine::Mask{mask}};
    auto deliver = [&](BaseMachinery* target) {
        if (target)
            engine::SendMessage(target->gameObject(), name, value,
                                engine::SendMessageOptions::RequireReceiver);
    };
    deliver(targetMachinery.Get());
    for (auto& m : moreMachinery) deliver(m.Get());
}

// A mask is taken as a plain number, so bits 0b101 are worth 5 counts. Fractions are cut toward
// zero, so 2.9 is worth 2, and other value types leave the count as it is.
int LightingsControlMachinery::SignedCount(const engine::Value& value) {
    switch (value.Type()) {
        case engine::ValueType::Int:
            return value.AsInt();
        case engine::ValueType::Mask:
            return static_cast<int>(value.AsMask().bits);
        case engine::ValueType::Float:
            return static_cast<int>(value.AsFloat());
        default:
            return 0;
    }
}

void LightingsControlMachinery::ButtonMachinerySummator(const engine::Value& value) {
    AddCount(SignedCount(value));
}

void LightingsControlMachinery::ButtonMachinerySubtracter(const engine::Value& value) {
    AddCount(-SignedCount(value));
}

void LightingsControlMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    const std::string& tag = other->gameObject()->tag();
    if (tag == "Ball" || tag == "FreeBall") AddCount(1);
}

void LightingsControlMachinery::OnTriggerExit(engine::Collider* other) {
    if (!other) return;
    const std::string& tag = other->gameObject()->tag();
    // A free ball counts only while it is inside, whereas the count of a "Ball" stays behind
    // unless `exitSubtract` is set.
    if (tag == "FreeBall" || (tag == "Ball" && exitSubtract)) AddCount(-1);
}

// Zeroes the count directly instead of through AddCount, so the targets get no close signal and
// OnValueChanged stays silent.
void LightingsControlMachinery::ResetAsync() {
    BaseMachinery::ResetAsync();
    if (showUI && GuideScreens::closeBossHealthBar) GuideScreens::closeBossHealthBar();
    for (int i = 0; i < SlotCount(); ++i) SetSlot(i, false);
    _count = 0;
}

void LightingsControlMachinery::OnDisable() {
    if (showUI && GuideScreens::closeBossHealthBar) GuideScreens::closeBossHealthBar();
}

}  // namespace game
