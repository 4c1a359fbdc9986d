// Drop-down lists, built under the canvas when shown and destroyed when hidden.
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFieldTraits.h"

namespace engine {

ENGINE_RECORD(OptionData) {
    type.Field("text", &OptionData::text);
    type.Field("image", &OptionData::image);
}

ENGINE_REGISTER(Dropdown, Selectable) {
    type.Field("options", &Dropdown::options);
    type.Field("captionText", &Dropdown::captionText);
    type.Field("captionImage", &Dropdown::captionImage);
    type.Field("itemHeight", &Dropdown::itemHeight);
    type.Field("itemFontSize", &Dropdown::itemFontSize);
    type.Field("listColor", &Dropdown::listColor);
    type.Field("selectedItemColor", &Dropdown::selectedItemColor);
}
ENGINE_REGISTER(DropdownItem, Behaviour) {}

void Dropdown::SetValue(int v) {
    // With three options, 7 becomes 2 and -1 becomes 0. The empty case is apart because std::clamp
    // needs a low bound no greater than the high one.
    _value = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    // Needed even though the value stays: the first options added to an empty list give index 0
    // something to show.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back(OptionData{t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The options can be edited directly, so the value may point past their end; the caption is
    // then blank.
    const OptionData* o =
        _value >= 0 && _value < static_cast<int>(options.size()) ? &options[_value] : nullptr;
    if (Text* t = captionText.Get()) t->text = o ? o->text : std::string();
    if (Image* i = captionImage.Get()) {
        i->sprite = o ? o->image : nullptr;
        i->SetEnabled(o && o->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

namespace {
RectTransform* MakeNode(const std::string& name, Transform* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetLayer(parent->gameObject()->layer());
    return o->AddComponent<RectTransform>();
}
}  // namespace

void Dropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    auto* self = gameObject()->GetComponent<RectTransform>();
    // Checked before any node is made, so giving up leaves nothing behind under the canvas.
    if (!canvas || !self) return;
    Transform* root = canvas->transform();
    Ref<Dropdown> me(this);

    // Behind the list and over everything else: a tap there closes the list.
    RectTransform* blocker = MakeNode("Blocker", root);
    // Anchored to all four sides with no extra size, it covers the whole canvas rectangle.
    blocker->anchorMin = {0.0f, 0.0f};
    blocker->anchorMax = {1.0f, 1.0f};
    blocker->sizeDelta = {0.0f, 0.0f};
    auto* blockImage = blocker->gameObject()->AddComponent<Image>();
    blockImage->color = Colors::clear;
    auto* blockItem = blocker->gameObject()->AddComponent<DropdownItem>();
    // The index stays at -1, which DropdownItem answers with Hide.
    blockItem->dropdown = me;
    _blocker = Ref<GameObject>(blocker->gameObject());

    glm::vec2 corners[4];
    self->GetCanvasCorners(corners);
    // Corner 0 is bottom left, 1 top left and 3 bottom right.
    float width = corners[3].x - corners[0].x;
    // The list opens below the drop-down; when it does not fit there it opens on the side with
    // more room, and when it fits on neither it takes that side's room and scrolls.
    float full = itemHeight * static_cast<float>(options.size());
    // Without a canvas rectangle to measure, the list opens downwards at full height.
    float below = full, above = 0.0f;
    if (auto* canvasRect = canvas->gameObject()->GetComponent<RectTransform>()) {
        glm::vec2 screen[4];
        canvasRect->GetCanvasCorners(screen);
        below = corners[0].y - screen[0].y;
        above = screen[1].y - corners[1].y;
    }
    // With 300 needed, 200 below and 500 above, it opens upwards at 300. With 200 below and 150
    // above, it opens downwards at 200 and scrolls.
    bool up = full > below && above > below;
    // At least one row is kept, or the full height if that is less, even when neither side has the
    // room.
    float height = std::max(std::min(full, up ? above : below), std::min(full, itemHeight));
    RectTransform* list = MakeNode("Dropdown List", root);
    // The pivot is on the edge that touches the drop-down, so the height extends away from it.
    list->pivot = {0.0f, up ? 0.0f : 1.0f};
    list->sizeDelta = {width, height};
    // Canvas space counts from the canvas's pivot; the list is anchored at the canvas's centre.
    list->SetAnchoredPosition((up ? corners[1] : corners[0]) - list->AnchorReferencePoint());
    list->gameObject()->AddComponent<Image>()->color = listColor;
    _list = Ref<GameObject>(list->gameObject());
    // Items taller than the list sit on a content node that the list scrolls.
    Transform* items = list->transform();
    if (full > height) {
        RectTransform* content = MakeNode("Content", list->transform());
        content->anchorMin = content->anchorMax = content->pivot = {0.0f, 1.0f};
        content->sizeDelta = {width, full};
        content->SetAnchoredPosition({0.0f, 0.0f});
        items = content->transform();
        list->gameObject()->AddComponent<RectMask2D>();
        auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
        scroll->content = Ref<RectTransform>(content);
        scroll->horizontal = false;
        scroll->movementType = MovementType::Clamped;
        // The chosen option in view.
        float offset = std::clamp(itemHeight * static_cast<float>(_value), 0.0f, full - height);
        content->SetAnchoredPosition({0.0f, offset});
    }

    Text* caption = captionText.Get();
    for (std::size_t i = 0; i < options.size(); ++i) {
        RectTransform* item = MakeNode("Item " + std::to_string(i) + ": " + options[i].text, items);
        item->anchorMin = item->anchorMax = item->pivot = {0.0f, 1.0f};
        item->sizeDelta = {width, itemHeight};
        item->SetAnchoredPosition({0.0f, -itemHeight * static_cast<float>(i)});
        auto* bg = item->gameObject()->AddComponent<Image>();
        // The other rows have zero alpha, so the list's own colour shows through.
        bg->color = static_cast<int>(i) == _value ? selectedItemColor : Color(1.0f, 1.0f, 1.0f, 0.0f);
        auto* di = item->gameObject()->AddComponent<DropdownItem>();
        di->dropdown = me;
        di->index = static_cast<int>(i);
        // The left edge of the next part of the row. At a row height of 60 the picture takes 48,
        // so the label starts at 68 instead of 10.
        float x = 10.0f;
        if (options[i].image) {
            RectTransform* pic = MakeNode("Item Image", item->transform());
            pic->anchorMin = pic->anchorMax = {0.0f, 0.5f};
            pic->pivot = {0.0f, 0.5f};
            pic->sizeDelta = {itemHeight * 0.8f, itemHeight * 0.8f};
            pic->SetAnchoredPosition({x, 0.0f});
            auto* im = pic->gameObject()->AddComponent<Image>();
            im->sprite = options[i].image;
            // Leaves the tap to the row behind the picture, which carries the DropdownItem.
            im->raycastTarget = false;
            x += itemHeight * 0.8f + 10.0f;
        }
        RectTransform* label = MakeNode("Item Label", item->transform());
        label->anchorMin = {0.0f, 0.0f};
        label->anchorMax = {1.0f, 1.0f};
        label->pivot = {0.0f, 0.5f};
        // Relative to the row's width: the label loses x on the left and a margin of 10 on the
        // right, so in a row of 300 with a picture it is 222 wide.
        label->sizeDelta = {-x - 10.0f, 0.0f};
        label->SetAnchoredPosition({x, 0.0f});
        auto* t = label->gameObject()->AddComponent<Text>();
        t->text = options[i].text;
        // An explicit size wins, then the caption's, then 32 when there is no caption.
        t->fontSize = itemFontSize > 0 ? itemFontSize : caption ? caption->fontSize : 32;
        t->color = caption ? caption->color : Colors::black;
        t->font = caption ? caption->font : std::string();
        t->alignment = TextAnchor::MiddleLeft;
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
    }
    // Sent once every row exists, so a listener can restyle them through listObject().
    onShowList.Invoke(true);
}

void Dropdown::Hide() {
    // Read before the references are cleared. Hide is also called on a closed list, and that must
    // send no event.
    bool was = IsExpanded();
    if (GameObject* l = _list.Get()) DestroyImmediate(l);
    if (GameObject* b = _blocker.Get()) DestroyImmediate(b);
    _list.Reset();
    _blocker.Reset();
    if (was) onShowList.Invoke(false);
}

void Dropdown::OnItemChosen(int index) {
    // Closing comes first, so listeners hear onShowList(false) before onValueChanged. The index is
    // a copy and outlives the item it came from.
    Hide();
    // The options may have changed while the list was open.
    if (index < 0 || index >= static_cast<int>(options.size())) return;
    // Compared before SetValue overwrites the old value; picking the current option again just
    // closes the list.
    bool changed = index != _value;
    SetValue(index);
    if (changed) onValueChanged.Invoke(_value);
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the canvas, not under this object, so it would stay on screen if not
    // removed here.
    Hide();
}

void DropdownItem::OnPointerClick(PointerEventData& e) {
    // Both calls destroy the list or blocker this component sits on, so no member may be used
    // after them.
    if (Dropdown* d = dropdown.Get()) {
        if (index < 0)
            d->Hide();
        else
            d->OnItemChosen(index);
    }
}

}  // namespace engine
