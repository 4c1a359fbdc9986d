/*
 * Runs a light show in random order and then checks that the pads are filled in that same order.
 * The player's ball starts StartShow, which shuffles `lightList`, lights it one by one and finally
 * writes each light's place into its pad's `id`. Pads report mask and place; `mark` is the next
 * place expected, and `isRight` with `errorID` blocks progress after a wrong pad. `dic` ties
 * lights to pads independently of the shuffle, so OnInit must build it before the first show.
 */
#include "game/machinery/signals/CheckOrderMangerMachinery.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/signals/CheckOrderColliderMachinery.h"
#include "game/play/PlayRandom.h"
#include "game/timing/TimerManager.h"

namespace game {

ENGINE_REGISTER(CheckOrderMangerMachinery, CheckMangerMachinery) {
    type.Field("CheckTS", &CheckOrderMangerMachinery::CheckTS);
    type.Field("lightList", &CheckOrderMangerMachinery::lightList);
    type.Field("interval", &CheckOrderMangerMachinery::interval);
    // These are the message names of the base check, bound here to the overloads that take a pair
    // of mask and place.
    type.Handler(MachineryMessages::ButtonMachinerySummator,
                 &CheckOrderMangerMachinery::ButtonMachinerySummator);
    type.Handler(MachineryMessages::ButtonMachinerySubtracter,
                 &CheckOrderMangerMachinery::ButtonMachinerySubtracter);
}

namespace {
constexpr float kMarkerDegreesPerSecond = -60.0f;
}

void CheckOrderMangerMachinery::SetLightOn(engine::GameObject* light, bool on) {
    if (!light || light->transform()->childCount() == 0) return;
    light->transform()->children()[0]->gameObject()->SetActive(on);
}

std::size_t CheckOrderMangerMachinery::pairCount() const {
    return std::min(checkList.size(), lightList.size());
}

void CheckOrderMangerMachinery::CheckMachineryValid(MachineryReport& report) {
    CheckMangerMachinery::CheckMachineryValid(report);
    if (lightList.size() != CheckTS.size())
        report.Problem("lightList", "lightList and CheckTS must have one light per pad");
    for (std::size_t i = 0; i < CheckTS.size(); ++i)
        if (!CheckTS[i] || !CheckTS[i]->gameObject()->GetComponent<CheckOrderColliderMachinery>())
            report.Problem("CheckTS/" + std::to_string(i), "every CheckTS entry must carry an order pad");
}

void CheckOrderMangerMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    boxCollider = gameObject()->GetComponent<engine::Collider>();
    checkList.clear();
    dic.clear();
    for (const auto& t : CheckTS) {
        CheckOrderColliderMachinery* pad =
            t ? t->gameObject()->GetComponent<CheckOrderColliderMachinery>() : nullptr;
        if (!pad) {
            engine::Log::ErrorF("CheckOrderMangerMachinery", "'{}': a CheckTS entry has no order pad",
                                gameObject()->name());
            continue;
        }
        checkList.emplace_back(pad);
    }
    if (lightList.size() != checkList.size())
        engine::Log::ErrorF("CheckOrderMangerMachinery", "'{}': {} lights for {} pads; only {} pair up",
                            gameObject()->name(), lightList.size(), checkList.size(), pairCount());
    for (std::size_t i = 0; i < pairCount(); ++i) {
        engine::GameObject* light = lightList[i].Get();
        SetLightOn(light, false);
        // Keyed by the light object because the positions in `lightList` stop matching `checkList`
        // once a show has shuffled them.
        if (light) dic[light] = checkList[i];
    }
}

void CheckOrderMangerMachinery::Activate() {
    UniversalMachinery::Activate();
    for (auto& l : lightList) SetLightOn(l.Get(), false);
    for (auto& p : checkList)
        if (CheckOrderColliderMachinery* pad = p.Get()) pad->SetMarkerVisible(false);
}

void CheckOrderMangerMachinery::StopTimers() {
    timers.StopAll();
}

// Enabling the collider again lets the ball start another show. The shuffled order of `lightList`
// stays, which does no harm to the pairing since `dic` does not depend on positions.
void CheckOrderMangerMachinery::ResetAsync() {
    mark = 0;
    errorID = 0;
    if (engine::Collider* c = boxCollider.Get()) c->SetEnabled(true);
    lightFinish = false;
    isRight = true;
    for (auto& l : lightList) SetLightOn(l.Get(), false);
    StopTimers();
    CheckMangerMachinery::ResetAsync();  // sum and isActivity, then the instance
}

void CheckOrderMangerMachinery::Clear() {
    UniversalMachinery::Clear();
    StopTimers();
}

// The timer callbacks hold a raw `this`, so they have to be stopped before the object goes away.
void CheckOrderMangerMachinery::OnDestroy() {
    StopTimers();
    UniversalMachinery::OnDestroy();
}

void CheckOrderMangerMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!entity() || !MachineryTests::IsPlayer(other)) return;
    StartShow();
}

void CheckOrderMangerMachinery::StartShow() {
    // No light keeps its place for two or more: r is drawn below k.
    for (int k = static_cast<int>(lightList.size()) - 1; k >= 0; --k) {
        int r = k > 0 ? PlayRandom().Range(0, k) : 0;
        std::swap(lightList[r], lightList[k]);
    }
    // Keeps the ball from starting a second show over this one; ResetAsync enables the collider
    // again.
    if (engine::Collider* c = boxCollider.Get()) c->SetEnabled(false);
    const int n = static_cast<int>(lightList.size());
    float step = interval;
    // Written as a negation so that NaN is replaced as well as zero and negative values.
    if (!(step > 0.0f)) {
        engine::Log::WarningF("CheckOrderMangerMachinery", "'{}': interval {} is not positive; using 0.1 s",
                              gameObject()->name(), interval);
        step = 0.1f;
    }
    // The counter is shared with the callback because it has to outlive this call.
    auto next = std::make_shared<int>(0);
    TimerHandle lighting = timers.Add(StartTimer(step, step, n, [this, next] {
        int j = (*next)++;
        if (j < static_cast<int>(lightList.size())) SetLightOn(lightList[j].Get(), true);
    }));
    // Ends the show one step after the last light. With 4 lights and a step of 0.5 s they come on
    // at 0.5, 1.0, 1.5 and 2.0 s, and the places are written at 2.5 s.
    timers.Add(Once(step * static_cast<float>(n + 1), [this, lighting] {
        if (lighting) lighting->Stop();
        lightFinish = true;
        for (std::size_t i = 0; i < lightList.size(); ++i) {
            auto it = dic.find(lightList[i].Get());
            if (it != dic.end())
                if (CheckOrderColliderMachinery* pad = it->second.Get()) pad->id = static_cast<int>(i);
        }
    }));
}

// Goes from a place to the light shuffled there and through `dic` to its pad; null means the place
// is out of range or its light has no pad.
CheckOrderColliderMachinery* CheckOrderMangerMachinery::PadAtRank(int rank) const {
    if (rank < 0 || rank >= static_cast<int>(lightList.size())) return nullptr;
    auto it = dic.find(lightList[rank].Get());
    return it == dic.end() ? nullptr : it->second.Get();
}

void CheckOrderMangerMachinery::Update() {
    if (!lightFinish) return;
    // Scaled by the frame time so the speed does not depend on the frame rate: a frame of 0.02 s
    // turns a marker by -1.2 degrees.
    const float degrees = kMarkerDegreesPerSecond * engine::Time::deltaTime;
    for (auto& p : checkList)
        if (CheckOrderColliderMachinery* pad = p.Get())
            if (engine::Transform* m = pad->marker()) m->Rotate(glm::vec3(0.0f, degrees, 0.0f));
}

void CheckOrderMangerMachinery::ButtonMachinerySummator(glm::vec2 padAndId) {
    const auto x = static_cast<std::uint32_t>(padAndId.x);
    const int y = static_cast<int>(padAndId.y);
    // A wrong place changes neither `sum` nor `mark` and sends no answer. From then on even the
    // expected pad is ignored until the pad remembered in `errorID` leaves.
    if (y != mark) {
        isRight = false;
        errorID = y;
        return;
    }
    if (!isRight) return;
    if (CheckOrderColliderMachinery* pad = PadAtRank(mark)) {
        pad->SetMarkerVisible(true);
    } else {
        engine::Log::ErrorF("CheckOrderMangerMachinery", "'{}': no pad at place {} of the order",
                            gameObject()->name(), mark);
    }
    mark += 1;
    sum |= x;
    // Completion needs both the sum and the full number of places, so the right bits alone are not
    // enough.
    if (targetSum <= static_cast<float>(sum) && mark >= static_cast<int>(checkList.size())) isActivity = true;
    // Until the show has finished the target gets the close name, even if the pads already fit.
    SendResult(isActivity && lightFinish, engine::Value(engine::Mask{x}));
}

void CheckOrderMangerMachinery::ButtonMachinerySubtracter(glm::vec2 padAndId) {
    const auto x = static_cast<std::uint32_t>(padAndId.x);
    const int y = static_cast<int>(padAndId.y);
    if (y == errorID) isRight = true;
    // A departure takes the order back to that place. With masks 1, 2, 4 at places 0, 1, 2 and a
    // `targetSum` of 7, losing place 1 sets `mark` to 1 and `sum` to 5. The pad at place 2 keeps
    // its bit, but must leave and arrive again after place 1 is refilled.
    if (y < mark) mark = y;
    sum &= ~x;
    if (targetSum > static_cast<float>(sum) && mark < static_cast<int>(checkList.size())) isActivity = false;
    SendResult(isActivity && lightFinish, engine::Value(engine::Mask{x}));
}

}  // namespace game
