#pragma once
// A choice among options: value is the index of the chosen one, kept inside
// the options; each change fires onValueChanged with the new index, and the
// caption shows the chosen option's text.

#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/gui/Events.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Selectable.h"

namespace platform::gui {

class Dropdown : public Selectable {
 public:
  struct OptionData {
    std::string text;
    Ref<Sprite> image;
  };

  UIEvent<int> onValueChanged;
  std::vector<OptionData> options;
  Ref<Text> captionText;

  int value() const { return value_; }
  // Clamped to the options (0 when there are none); no event when the
  // result is the current value.
  void set_value(int v);
  void SetValueWithoutNotify(int v);
  // What the user picked from the open list: ignored while the dropdown is
  // not interactable.
  void Choose(int v) {
    if (IsInteractable()) set_value(v);
  }
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // The caption shows the chosen option.
  void RefreshShownValue();

 private:
  friend void RegisterComponents();
  int Clamp(int v) const;
  int value_ = 0;
};

}  // namespace platform::gui
