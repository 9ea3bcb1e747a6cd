#pragma once
// A developer panel that renders a reflection probe again on a button
// click and shows the button again once that render has finished.

#include "platform/gui/ImmediateGui.h"
#include "platform/render/ReflectionProbe.h"

class RefleshProbe : public platform::gui::GuiBehaviour {
 public:
  platform::Ref<platform::render::ReflectionProbe> probeComponent;

  bool buttonActive() const { return isButtonActive; }
  int renderID() const { return renderID_; }

  void OnGUI() override;
  void Update() override;

 private:
  bool isReflesh = false;
  bool isButtonActive = true;
  int renderID_ = 0;
};
