#include "platform/gui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/gui/Canvas.h"

namespace platform::gui {

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
    for (const CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace platform::gui
