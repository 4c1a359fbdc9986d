// LocaliztionText: keeps one UI text in step with the current language. Put it on the object of
// a text element and set TextID in the template; it shows GetWordByID(TextID) while enabled and
// refreshes whenever the language changes.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace game {

class LocaliztionText : public engine::Behaviour {
    ENGINE_COMPONENT(LocaliztionText)
public:
    // Text id to show; 0 or less: the component does nothing.
    int TextID = 0;
    // The text element of the same object, taken at creation; none when the object has none.
    engine::Ref<engine::Component> text;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

    // How a text element is found on an object and given its text. The UI toolkit installs these
    // for its text component; until then (and in tests) any component can stand in.
    struct TextElement {
        std::function<engine::Component*(engine::GameObject&)> find;
        std::function<void(engine::Component&, const std::string&)> set;
    };
    static TextElement& Binding();

private:
    int _listener = 0;
};

}  // namespace game
