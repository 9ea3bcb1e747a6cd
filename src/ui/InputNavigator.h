#pragma once
// Tab between the text fields of the built-in UI: while its object is the
// selected one, Tab selects the field below (Shift+Tab the one above) as
// the UI's navigation finds it. All navigators share one lock, taken by the
// first that acts in a frame and released after the frame's updates, so a
// Tab moves the selection once, not on through every field it reaches.

#include "platform/core/Component.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Object.h"
#include "platform/gui/EventSystem.h"

class InputNavigator : public platform::MonoBehaviour {
 public:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  static bool locked() { return lock_; }

 private:
  static void ResetLock() { lock_ = false; }
  platform::Ref<platform::gui::EventSystem> system_;
  static inline bool lock_ = false;
  static inline const bool resetRegistered_ = platform::GlobalState::Register("InputNavigator", &ResetLock);
};
