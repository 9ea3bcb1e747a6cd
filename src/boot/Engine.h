#pragma once
// The component on the persistent "Engine" scene object: the process-wide
// boot values, the boot texts and the milestone hooks. The boot chain itself
// (StartGame and its routines) is added to this class by the start-up driver.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Engine : public platform::MonoBehaviour {
 public:
  // The component on "Engine", or nullptr before it exists or once destroyed.
  static Engine* instance() { return instance_.get(); }

  // The boot texts 1..15, translated into the current language; "" otherwise.
  static std::string GetRealText(int index);

  // Milestone hooks; their bodies are empty by design.
  static void ReportMark(const std::string& mark);
  static void ReportMarkAndMsg(const std::string& mark, const std::string& msg);

  void Awake() override;

 private:
  static inline platform::Ref<Engine> instance_;
};
