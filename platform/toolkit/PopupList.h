#pragma once
// A popup list: a button that opens a list of item labels under its parent,
// highlights the hovered item, and takes the clicked one as its value.
// Changes, showing and closing report to Lua, also with an empty key.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/toolkit/UIEvents.h"

namespace platform::toolkit {

class Label;
void RegisterComponents();

class PopupList : public MonoBehaviour, public UIEventTarget {
 public:
  std::vector<std::string> items;
  Color textColor = Color::white();
  int32_t fontSize = 16;
  float itemHeight = 30;
  // The stock change handlers; code may drop the list (nullopt), and then
  // the legacy message goes instead and nothing is reported.
  std::optional<std::vector<std::function<void()>>> onChange{std::in_place};
  Ref<GameObject> eventReceiver;
  std::string functionName;
  std::string arg;
  std::string evtKey;
  std::string show_evtKey;
  std::string show_arg;
  std::string close_evtKey;
  std::string close_arg;
  // A sibling copied under every item label as its background.
  std::string backItemGo;
  bool IsChangeLbColor = false;
  Color lbColor{225.0f / 255, 200.0f / 255, 150.0f / 255, 1};
  // Kept for Lua; the list does not use it.
  std::string backgroudItemSprite;
  // The sprite behind the highlighted item, from the atlas of the popup's
  // own sprite; none when empty.
  std::string highlightSprite;

  const std::string& value() const { return value_; }
  void set_value(const std::string& v);
  bool isOpen() const { return list_.get() != nullptr; }
  // The open list's object and its item labels (empty when closed).
  GameObject* listObject() const { return list_.get(); }
  std::vector<Label*> itemLabels() const;
  // The copy source of the item background while the list is open.
  GameObject* backItemSource() const { return backSource_.get(); }
  Label* highlighted() const;
  // The open list's highlight sprite (child "Highlight"), shown behind the
  // highlighted item only; null without one.
  GameObject* highlightObject() const { return highlight_.get(); }

  // Opens the list when enabled, active, closed and with items; else
  // deselects. Reports (show_evtKey, show_arg) either way.
  void Show();
  // Closes this popup's open list, then reports (close_evtKey, close_arg).
  void Close();
  void Highlight(Label* label);

  void OnClick() override { Show(); }
  void OnDestroy() override;

 private:
  std::string value_;
  Ref<GameObject> list_;
  Ref<GameObject> backSource_;
  std::vector<Ref<Label>> labels_;
  Ref<Label> highlighted_;
  Ref<GameObject> highlight_;
  void PlaceHighlight();
  bool selected_ = false;
};

// On each item of an open list: hovering highlights it, a click selects it.
class PopupListItem : public MonoBehaviour, public UIEventTarget {
 public:
  Ref<PopupList> popup;
  void OnHover(bool isOver) override;
  void OnClick() override;
};

}  // namespace platform::toolkit
