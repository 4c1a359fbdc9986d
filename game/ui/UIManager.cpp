/*
 * Keeps one instance per screen class and routes opening and closing to it. OpenUI looks in the
 * registry first; on a miss it makes the root if needed, instantiates the template, puts it under
 * its layer, makes sure the screen component is there, records it and calls OnOpen. CloseUI just
 * calls OnClose, so the instance stays registered for the next opening until ClearAllUI. An entry
 * whose Ref has turned empty is treated as absent, and its screen is created anew.
 */
#include "game/ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/data/AssetManager.h"
#include "game/data/LocaliztionText.h"

namespace game {

namespace {
// Localised texts of the screens go into the UI toolkit's Text.
void InstallTextBinding() {
    LocaliztionText::TextElement& b = LocaliztionText::Binding();
    // Installed once: a later Init finds the lookup set and leaves the binding alone.
    if (b.find) return;
    b.find = [](engine::GameObject& o) -> engine::Component* { return o.GetComponent<engine::Text>(); };
    b.set = [](engine::Component& c, const std::string& s) {
        if (auto* t = dynamic_cast<engine::Text*>(&c)) t->SetText(s);
    };
}
}  // namespace

UIManager::~UIManager() {
    // The root belongs to the scenes; the registry only forgets it.
}

void UIManager::Init() {
    InstallTextBinding();
    if (_root) return;
    // The glm constructor takes w first, so this quaternion is the identity. If loading fails,
    // _root stays empty and a later Init tries again.
    engine::GameObject* object = AssetManager::inst().loader->Instantiate(
        EAssetType::UITemplate, "_UIRoot", glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
    if (!object) {
        engine::Log::Error("UI", "UI root template _UIRoot did not load");
        return;
    }
    engine::DontDestroyOnLoad(object);
    UIRoot* root = object->GetComponent<UIRoot>();
    if (!root) root = object->AddComponent<UIRoot>();
    _root = engine::Ref<UIRoot>(root);
}

engine::Transform* UIManager::GetLayer(EUILayer layer) const {
    return _root ? _root->layer(layer) : nullptr;
}

UIBase* UIManager::Find(const std::string& className) const {
    auto it = _uiDict.find(KeyOf(className));
    return it == _uiDict.end() ? nullptr : it->second.Get();
}

UIBase* UIManager::OpenUI(const std::string& className, EUILayer layer, const UIArgs& args) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(className);
    if (!type) {
        engine::Log::ErrorF("UI", "No screen class {}", className);
        return nullptr;
    }
    return OpenUI(*type, layer, args);
}

UIBase* UIManager::OpenUI(const engine::TypeInfo& type, EUILayer layer, const UIArgs& args) {
    std::string key = KeyOf(type.name);
    auto it = _uiDict.find(key);
    if (it != _uiDict.end() && it->second) {
        UIBase* screen = it->second.Get();
        screen->OnOpen(args);
        return screen;
    }
    if (!_root) Init();
    // Raises "Instance Exception" for a missing template; the registry stays as it was.
    engine::GameObject* object = AssetManager::inst().loader->Instantiate(EAssetType::UITemplate, key);
    if (!object) return nullptr;
    if (engine::Transform* parent = GetLayer(layer)) object->transform()->SetParent(parent, false);
    // The template may already carry the screen component; adding one is the fallback.
    auto* screen = dynamic_cast<UIBase*>(object->GetComponent(type));
    if (!screen) screen = dynamic_cast<UIBase*>(object->AddComponent(type));
    if (!screen) {
        engine::Log::ErrorF("UI", "{} is not a screen class", type.name);
        // The instance is not in the registry yet, so ClearAllUI would not remove it.
        engine::DestroyImmediate(object);
        return nullptr;
    }
    // Recorded before OnOpen, so code run from there can already find the screen. For UILoading
    // the key is _UILoading.
    _uiDict[key] = engine::Ref<UIBase>(screen);
    screen->OnOpen(args);
    return screen;
}

void UIManager::CloseUI(const std::string& className) {
    if (UIBase* screen = Find(className)) screen->OnClose();
}

bool UIManager::IsOpen(const std::string& className) const {
    UIBase* screen = Find(className);
    // A screen that fades out on closing still counts as open until its object is deactivated.
    return screen && screen->gameObject()->activeSelf();
}

void UIManager::ClearAllUI() {
    for (auto& [key, ref] : _uiDict)
        if (UIBase* screen = ref.Get()) {
            screen->OnClose();
            engine::Destroy(screen->gameObject());
        }
    _uiDict.clear();
}

}  // namespace game
