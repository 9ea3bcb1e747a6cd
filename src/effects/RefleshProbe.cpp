/*
 * A click in OnGUI just raises isReflesh and hides the button. The next Update starts the render
 * and keeps its ID, and the button stays hidden until the probe reports that ID finished, so
 * clicks cannot pile up renders.
 */
#include "effects/RefleshProbe.h"

#include "platform/core/Rect.h"
#include "platform/core/Screen.h"

using platform::Rect;
using platform::Screen;
using platform::gui::GUI;

void RefleshProbe::OnGUI() {
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  GUI::Box(Rect(w - 110, h - 65, 100, 50), "ReflectionProbe");
  if (isButtonActive && GUI::Button(Rect(w - 100, h - 40, 80, 20), "Reflesh")) {
    isReflesh = true;
    isButtonActive = false;
  }
}

void RefleshProbe::Update() {
  platform::render::ReflectionProbe* probe = probeComponent.get();
  // Without a probe a click stays pending in isReflesh until one is assigned.
  if (probe == nullptr) return;
  if (isReflesh) {
    renderID_ = probe->RenderProbe();
    isReflesh = false;
  }
  if (!isButtonActive && probe->IsFinishedRendering(renderID_)) isButtonActive = true;
}
