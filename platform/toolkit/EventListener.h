#pragma once
// The per-object listener code attaches to a UI element: handlers that run
// when the UI camera reports a click on the object.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/toolkit/UIEvents.h"

namespace platform::toolkit {

class EventListener : public MonoBehaviour, public UIEventTarget {
 public:
  using ClickHandler = std::function<void(GameObject* go)>;
  // Run in the order added; a handler added during a click runs from the
  // next click.
  std::vector<ClickHandler> onClick;
  // A text kept with the listener for Lua; the listener does not use it.
  std::string arg;

  // The object's listener, added when it has none.
  static EventListener* Get(GameObject* go);

  // Runs the click handlers with this object. A handler that throws is
  // logged and the next one still runs.
  void Click();
  void OnClick() override { Click(); }
};

}  // namespace platform::toolkit
