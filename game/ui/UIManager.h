// UIManager: the UI frame. Owns the one UI root (which survives scene changes) and the registry of
// screens; a screen is addressed by its class, created from the template "_" + class name on its
// first opening, put under a layer, and afterwards only shown and hidden.
#pragma once

#include <map>
#include <string>

#include "engine/scene/TypeInfo.h"
#include "game/core/SingletonTemplate.h"
#include "game/ui/EUILayer.h"
#include "game/ui/UIArgs.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIRoot.h"

namespace game {

class UIManager : public SingletonTemplate<UIManager> {
public:
    // Creates the root from "_UIRoot" (once). Called in the start sequence.
    void Init();
    bool initialised() const { return static_cast<bool>(_root); }
    UIRoot* root() const { return _root.Get(); }

    // Shows screen T, creating it under `layer` the first time; a created screen stays on its
    // layer. A missing template raises the loader's "Instance Exception" to the caller.
    template <class T>
    T* OpenUI(EUILayer layer, const UIArgs& args = {}) {
        return static_cast<T*>(OpenUI(T::StaticType(), layer, args));
    }
    template <class T>
    void CloseUI() {
        CloseUI(T::StaticType().name);
    }
    template <class T>
    bool IsOpen() const {
        return IsOpen(T::StaticType().name);
    }
    template <class T>
    T* GetUI() const {
        return static_cast<T*>(Find(T::StaticType().name));
    }

    // The same by the screen class's registered name (screens whose class this caller cannot
    // name). Answers null, with an error line, when no such screen class is registered.
    UIBase* OpenUI(const std::string& className, EUILayer layer, const UIArgs& args = {});
    UIBase* OpenUI(const engine::TypeInfo& type, EUILayer layer, const UIArgs& args);
    void CloseUI(const std::string& className);
    bool IsOpen(const std::string& className) const;
    UIBase* Find(const std::string& className) const;

    engine::Transform* GetLayer(EUILayer layer) const;
    // Closes and destroys every screen and empties the registry.
    void ClearAllUI();

    static std::string KeyOf(const std::string& className) { return "_" + className; }

private:
    friend class SingletonTemplate<UIManager>;
    UIManager() = default;
    ~UIManager();

    engine::Ref<UIRoot> _root;
    std::map<std::string, engine::Ref<UIBase>> _uiDict;
};

}  // namespace game
