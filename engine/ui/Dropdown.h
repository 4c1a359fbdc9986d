// Dropdown: a caption showing the chosen option; a tap opens a list of the options (text and
// picture) over the canvas, with a blocker behind it that closes the list when tapped elsewhere.
// Choosing an option sets the value and fires onValueChanged; setting the value from code
// (SetValue) never fires it.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

struct OptionData {
    ENGINE_RECORD_TYPE(OptionData)
    std::string text;
    SpritePtr image;
};

class Dropdown : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Dropdown)
public:
    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    float itemHeight = 60.0f;
    int itemFontSize = 0;  // 0: the caption's size
    Color listColor{1.0f};
    Color selectedItemColor{0.85f, 0.85f, 0.85f, 1.0f};
    int value() const { return _value; }

    UIEvent<int> onValueChanged;
    // Fired when the list opens (true) and closes (false): screens swap their looks.
    UIEvent<bool> onShowList;

    // Silent: the caption follows, no event.
    void SetValue(int v);
    void SetValueWithoutNotify(int v) { SetValue(v); }
    void AddOptions(const std::vector<OptionData>& more);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    // The list's item objects while it is shown (tests, screens).
    GameObject* listObject() const { return _list.Get(); }
    // What a tap on item `index` does.
    void OnItemChosen(int index);

    void OnPointerClick(PointerEventData& e) override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    int _value = 0;
    Ref<GameObject> _list;
    Ref<GameObject> _blocker;
};

// On each list item and on the blocker: forwards a tap to its drop-down.
class DropdownItem : public Behaviour, public IPointerClickHandler {
    ENGINE_COMPONENT(DropdownItem)
public:
    Ref<Dropdown> dropdown;
    int index = -1;  // -1: the blocker
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
