#include "game/data/LocaliztionText.h"

#include "engine/scene/TypeBuilder.h"
#include "game/data/LanguageManager.h"

namespace game {

ENGINE_REGISTER(LocaliztionText, engine::Behaviour) {
    type.Field("TextID", &LocaliztionText::TextID);
}

LocaliztionText::TextElement& LocaliztionText::Binding() {
    static TextElement binding;
    return binding;
}

void LocaliztionText::Awake() {
    TextElement& b = Binding();
    if (b.find && gameObject()) text = engine::Ref<engine::Component>(b.find(*gameObject()));
}

void LocaliztionText::OnEnable() {
    if (_listener == 0) _listener = LanguageManager::inst().AddLanguageChangeEvent([this] { Refresh(); });
    Refresh();
}

void LocaliztionText::OnDisable() {
    // HasInstance: the language service may already be gone when a scene is torn down after it.
    if (_listener != 0 && LanguageManager::HasInstance())
        LanguageManager::inst().RemoveLanguageChangeEvent(_listener);
    _listener = 0;
}

void LocaliztionText::Refresh() {
    engine::Component* element = text.Get();
    if (!element || TextID <= 0) return;
    // Before the language file is read the template's own text stays ("Loading…" while loading).
    if (!LanguageManager::inst().currentLanguage) return;
    TextElement& b = Binding();
    if (b.set) b.set(*element, LanguageManager::inst().GetText(TextID));
}

}  // namespace game
