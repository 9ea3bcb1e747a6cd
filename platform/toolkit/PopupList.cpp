/*
 * Builds the drop-down as a separate object under the popup's parent, or as a root object when
 * there is none, with a label, a collider and a click target per item. Showing fills the
 * references to that object's parts; hovering an item calls back to move the highlight, and
 * clicking one sets the value and then closes the list. Handlers and events can destroy the popup
 * midway, so the code that goes on after them holds a reference and tests it first.
 */
#include "platform/toolkit/PopupList.h"

#include <exception>

#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Messages.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/Sprite.h"

namespace platform::toolkit {

std::vector<Label*> PopupList::itemLabels() const {
  std::vector<Label*> out;
  for (const Ref<Label>& l : labels_)
    if (l) out.push_back(l.get());
  return out;
}

Label* PopupList::highlighted() const { return highlighted_.get(); }

void PopupList::set_value(const std::string& v) {
  if (v == value_) return;
  // Stored before the handlers run, so that they read the new value.
  value_ = v;
  Ref<Component> self(this);
  if (!onChange) {
    if (eventReceiver && !functionName.empty()) Messages::Send(eventReceiver.get(), functionName, value_);
    return;
  }
  // A handler may change onChange or destroy the popup, so the loop runs over a local copy and
  // tests self before each call. One that throws is logged and the rest still run.
  const auto handlers = *onChange;
  for (const auto& h : handlers) {
    if (!self) return;
    try {
      if (h) h();
    } catch (const std::exception& e) {
      Log(LogType::Error, std::string("popup list change handler failed: ") + e.what(), this);
    }
  }
  if (self) SendEvent(evtKey, arg, gameObject());
}

void PopupList::Show() {
  Ref<Component> self(this);
  Transform* parent = transform()->parent();
  if (isActiveAndEnabled() && !isOpen() && !items.empty()) {
    selected_ = true;
    GameObject* list =
        parent != nullptr ? parent->gameObject()->CreateChild("Drop-down List") : GameObject::Create("Drop-down List");
    list->set_layer(gameObject()->layer());
    const Vector3 at = transform()->localPosition();
    list->transform()->set_localPosition(at);
    list_ = list;
    backSource_ = nullptr;
    if (!backItemGo.empty() && parent != nullptr) {
      for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* sibling = parent->GetChild(i)->gameObject();
        // The new list is already a child of this parent, so it is skipped in case backItemGo has
        // the same name. The first match wins.
        if (sibling != list && sibling->name() == backItemGo) {
          backSource_ = sibling;
          break;
        }
      }
    }
    labels_.clear();
    highlighted_ = nullptr;
    highlight_ = nullptr;
    if (!highlightSprite.empty()) {
      // Made first, so the item labels stay above it in the list.
      GameObject* h = list->CreateChild("Highlight");
      h->set_layer(list->layer());
      auto* sprite = h->AddComponent<Sprite>();
      if (auto* own = GetComponent<Sprite>()) sprite->set_atlas(own->atlas());
      sprite->spriteName = highlightSprite;
      sprite->height = static_cast<int32_t>(itemHeight);
      highlight_ = h;
    }
    for (size_t i = 0; i < items.size(); ++i) {
      GameObject* item = list->CreateChild(items[i]);
      item->set_layer(list->layer());
      // The first item sits one row below the popup's position, not on it: with itemHeight 30 the
      // items are at y -30, -60, -90.
      item->transform()->set_localPosition({0, -itemHeight * static_cast<float>(i + 1), 0});
      auto* label = item->AddComponent<Label>();
      label->fontSize = fontSize;
      label->color = textColor;
      label->set_text(items[i]);
      item->AddComponent<physics::BoxCollider>()->size = {static_cast<float>(label->width), itemHeight, 1};
      item->AddComponent<PopupListItem>()->popup = this;
      labels_.emplace_back(label);
      if (GameObject* source = backSource_.get()) {
        GameObject* back = Instantiate(source, item->transform());
        back->transform()->set_localPosition(source->transform()->localPosition());
        if (auto* w = back->GetComponent<Widget>()) w->depth = label->depth + 1;
        back->SetActive(true);
      }
      // With duplicate items the last one equal to the value stays highlighted, as each match
      // replaces the one before.
      if (items[i] == value_) highlighted_ = label;
    }
    PlaceHighlight();
  } else {
    selected_ = false;
  }
  if (self) SendEvent(show_evtKey, show_arg, gameObject());
}

void PopupList::Close() {
  GameObject* list = list_.get();
  if (list == nullptr) return;
  // The references are dropped before the event goes out, so a receiver sees the list as closed
  // and may show it again.
  list_ = nullptr;
  backSource_ = nullptr;
  labels_.clear();
  highlighted_ = nullptr;
  highlight_ = nullptr;
  selected_ = false;
  GameObject::Destroy(list);
  SendEvent(close_evtKey, close_arg, gameObject());
}

void PopupList::Highlight(Label* label) {
  if (label == nullptr || !isOpen()) return;
  highlighted_ = label;
  PlaceHighlight();
  if (!IsChangeLbColor) return;
  // Resetting all labels first undoes the previous hover without having to remember which item it
  // was.
  for (Label* l : itemLabels()) l->color = textColor;
  label->color = lbColor;
}

// Behind the highlighted item, as wide as its label and one depth below it;
// hidden while no item is highlighted.
void PopupList::PlaceHighlight() {
  GameObject* h = highlight_.get();
  if (h == nullptr) return;
  Label* label = highlighted_.get();
  h->SetActive(label != nullptr);
  if (label == nullptr) return;
  h->transform()->set_localPosition(label->transform()->localPosition());
  auto* sprite = h->GetComponent<Sprite>();
  sprite->width = label->width;
  sprite->depth = label->depth - 1;
}

void PopupList::OnDestroy() {
  // The list is not a child of the popup, so it has to be destroyed along with it here.
  if (GameObject* list = list_.get()) GameObject::Destroy(list);
}

void PopupListItem::OnHover(bool isOver) {
  if (isOver && popup) popup->Highlight(gameObject()->GetComponent<Label>());
}

void PopupListItem::OnClick() {
  if (!popup) return;
  // Change handlers may destroy the popup or this item, so Close is reached through a local
  // reference, not the member. Clicking the current value runs no handler but still closes the
  // list.
  Ref<PopupList> p = popup;
  p->set_value(gameObject()->name());
  if (p) p->Close();
}

}  // namespace platform::toolkit
