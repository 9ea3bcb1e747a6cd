#pragma once
// Shows an input's text in clear or masked: when enabled, the input becomes
// a standard field with `isShow` and a password field without, and its
// label shows the text again that way.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/toolkit/InputField.h"

class UIInputPSW : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::toolkit::InputField> input;
  bool isShow = true;

  void OnEnable() override;
};
