/*
 * Sets the input's type from isShow when enabled, then refreshes its label.
 */
#include "ui/UIInputPSW.h"

using platform::toolkit::InputField;

void UIInputPSW::OnEnable() {
  if (!input) return;
  input->inputType = isShow ? InputField::InputType::Standard : InputField::InputType::Password;
  input->UpdateLabel();
}
