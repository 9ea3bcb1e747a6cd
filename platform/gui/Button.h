#pragma once
// The engine's built-in button: a component whose click runs the listeners
// added to its onClick list. Headless, nothing presses it; Click() stands in
// for a press (tests, and later the UI camera).

#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace platform::gui {

class Button : public MonoBehaviour {
 public:
  class ButtonClickedEvent {
   public:
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners() { listeners_.clear(); }
    // Runs every listener in the order added. A listener added or removed
    // during the run takes effect from the next one; a listener that throws
    // ends the run and the exception reaches the caller.
    void Invoke() const;

   private:
    std::vector<std::function<void()>> listeners_;
  };

  ButtonClickedEvent onClick;

  void Click() { onClick.Invoke(); }
};

}  // namespace platform::gui
