#pragma once
// A button that shows one set of objects while it is pressed and another
// otherwise, instead of tinting. The UI camera's reports (hover, press,
// drag over and out) drive its state. An object in both sets stays shown.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/toolkit/UIEvents.h"

class UIButtonObjs : public platform::MonoBehaviour, public platform::toolkit::UIEventTarget {
 public:
  enum class State : int32_t { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

  std::vector<platform::Ref<platform::GameObject>> normalObjs;
  std::vector<platform::Ref<platform::GameObject>> pressedObjs;

  State state() const { return mState; }
  // The first switch marks the button initialised; a switch to the current
  // state changes nothing; any other shows and hides the sets.
  void set_state(State s);
  bool isEnabled() const { return enabled(); }
  void set_isEnabled(bool on) { set_enabled(on); }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnHover(bool isOver) override;
  void OnPress(bool isPressed) override;
  void OnDragOver() override;
  void OnDragOut() override;

 private:
  void UpdateObjects();
  State mState = State::Normal;
  bool mInitDone = false;
};
