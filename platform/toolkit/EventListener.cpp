/*
 * Finds or adds an object's click listener and runs its handlers in order, logging a standard
 * exception and going on to the next.
 */
#include "platform/toolkit/EventListener.h"

#include <exception>
#include <string>

#include "platform/toolkit/Services.h"

namespace platform::toolkit {

EventListener* EventListener::Get(GameObject* go) {
  if (go == nullptr) return nullptr;
  if (auto* l = go->GetComponent<EventListener>()) return l;
  return go->AddComponent<EventListener>();
}

void EventListener::Click() {
  // Looping over a copy lets a handler change onClick without upsetting the loop.
  const std::vector<ClickHandler> handlers = onClick;
  for (const auto& h : handlers) {
    if (!h) continue;
    try {
      h(gameObject());
    } catch (const std::exception& e) {
      Log(LogType::Error, std::string("EventListener click: ") + e.what(), this);
    }
  }
}

}  // namespace platform::toolkit
