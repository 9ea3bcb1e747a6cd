#include "platform/gui/InputField.h"

namespace platform::gui {

void InputField::Show() {
  if (Text* t = textComponent.get()) t->text = text_;
}

void InputField::set_text(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string value) {
  text_ = std::move(value);
  Show();
}

}  // namespace platform::gui
