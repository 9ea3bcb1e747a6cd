/*
 * Lists the event systems in the order they were enabled; the first active one is current.
 */
#include "platform/gui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace platform::gui {

std::vector<Ref<EventSystem>>& EventSystem::Systems() {
  static std::vector<Ref<EventSystem>> systems;
  return systems;
}

void EventSystem::ForgetAll() { Systems().clear(); }

EventSystem* EventSystem::current() {
  auto& systems = Systems();
  // Destroyed systems go first, because the loop below dereferences what is left.
  std::erase_if(systems, [](const Ref<EventSystem>& s) { return !s; });
  for (const Ref<EventSystem>& s : systems)
    if (s->isActiveAndEnabled()) return s.get();
  return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) { selected_ = go; }

void EventSystem::OnEnable() {
  auto& systems = Systems();
  // Keeps a system from being listed twice.
  if (std::none_of(systems.begin(), systems.end(), [this](const Ref<EventSystem>& s) { return s.get() == this; }))
    systems.emplace_back(this);
}

void EventSystem::OnDisable() {
  // Leaving the list here puts a system that is enabled again at the back.
  std::erase_if(Systems(), [this](const Ref<EventSystem>& s) { return !s || s.get() == this; });
}

}  // namespace platform::gui
