#pragma once
// A text the user types. Changing it (typing, or code) fires onValueChanged;
// the end of an edit (EndEdit: the keyboard closing, focus leaving) fires
// onEndEdit with the text.

#include <string>

#include "platform/gui/Events.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Selectable.h"

namespace platform::gui {

class InputField : public Selectable {
 public:
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;
  // The label that shows the text.
  Ref<Text> textComponent;

  const std::string& text() const { return text_; }
  void set_text(std::string value);
  void SetTextWithoutNotify(std::string value);
  // What the user typed: ignored while the field is not interactable.
  void Type(std::string value) {
    if (IsInteractable()) set_text(std::move(value));
  }
  void EndEdit() { onEndEdit.Invoke(text_); }

 private:
  friend void RegisterComponents();
  void Show();
  std::string text_;
};

}  // namespace platform::gui
