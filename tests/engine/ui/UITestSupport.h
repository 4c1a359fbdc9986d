// Helpers for the UI tests: a canvas on a fixed screen, nodes with rectangles, pointer events.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace uitest {

using namespace engine;

// Base fixture for UI tests: world, input and screen size are global state, so both ends of a test
// reset them.
class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Input::Reset();
        // A portrait screen of 1080 by 1920, fixed so that expected positions do not depend on the
        // machine's window.
        SetScreen(1080, 1920);
    }
    void TearDown() override {
        World::Get().Reset();
        // Puts the override back to zero so that the size chosen here does not carry over into
        // later tests.
        Canvas::SetScreenSizeOverride({0.0f, 0.0f});
        Input::Reset();
    }
    static void SetScreen(float w, float h) { Canvas::SetScreenSizeOverride({w, h}); }

    // A canvas root with an event system beside it.
    Canvas* MakeCanvas(const std::string& name = "Canvas") {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<RectTransform>();
        Canvas* c = o->AddComponent<Canvas>();
        // Added only when none is current, so several canvases in a test share one event system.
        if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        return c;
    }
    static RectTransform* Node(const std::string& name, Transform* parent, glm::vec2 size = {100, 100},
                               glm::vec2 position = {0, 0}) {
        GameObject* o = GameObject::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return rt;
    }
    static Image* Box(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 position) {
        return Node(name, parent, size, position)->gameObject()->AddComponent<Image>();
    }
    // Needs a current event system, so call MakeCanvas first; touches is passed on beside the
    // event as its own argument.
    static void Pointer(PointerEventType type, glm::vec2 position, int finger = 0, int touches = 1) {
        PointerEvent e;
        e.type = type;
        e.fingerId = finger;
        e.position = position;
        EventSystem::current()->ProcessPointerEvent(e, touches);
    }
    static void Tap(glm::vec2 position) {
        Pointer(PointerEventType::Down, position);
        // The lifted finger is no longer counted: zero touches remain, where the press reported
        // one.
        Pointer(PointerEventType::Up, position, 0, 0);
    }
};

}  // namespace uitest
