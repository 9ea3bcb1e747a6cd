#include "platform/gui/PointerEvents.h"

#include <exception>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform::gui {

int ExecutePointerEvent(GameObject* go, PointerEvent kind, const PointerEventData& data) {
  if (go == nullptr || go->IsDestroyRequested() || !go->activeInHierarchy()) return 0;
  int heard = 0;
  // Handles: a handler may destroy its own object or its neighbours.
  std::vector<Ref<PointerEventTrigger>> triggers;
  for (PointerEventTrigger* t : go->GetComponents<PointerEventTrigger>()) triggers.emplace_back(t);
  for (const auto& ref : triggers) {
    PointerEventTrigger* t = ref.get();
    if (t == nullptr || !t->isActiveAndEnabled()) continue;
    ++heard;
    try {
      switch (kind) {
        case PointerEvent::Click: t->OnPointerClick(data); break;
        case PointerEvent::Down: t->OnPointerDown(data); break;
        case PointerEvent::Enter: t->OnPointerEnter(data); break;
        case PointerEvent::Exit: t->OnPointerExit(data); break;
        case PointerEvent::Up: t->OnPointerUp(data); break;
      }
    } catch (const std::exception& error) {
      LogSink::Write(LogType::Error, std::string("A pointer event handler failed: ") + error.what(), t);
    } catch (...) {
      LogSink::Write(LogType::Error, "A pointer event handler failed", t);
    }
  }
  return heard;
}

}  // namespace platform::gui
