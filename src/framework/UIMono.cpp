/*
 * Ties a view component to its screen and checks that the references its class registered are
 * filled.
 */
#include "framework/UIMono.h"

#include "framework/UIBase.h"
#include "platform/assets/ComponentRegistry.h"
#include "settings/Debug.h"

namespace framework_detail {

template <class Copy>
void UIMono<Copy>::SetUIBase(UIBase<Copy>* base) {
  // weak_from_this is empty unless a shared_ptr already owns the screen, which is why CreateUI
  // uses make_shared before linking the two.
  uiBase = base ? base->weak_from_this() : std::weak_ptr<UIBase<Copy>>();
}

template <class Copy>
bool UIMono<Copy>::Check() const {
  const platform::ComponentClass* cls = platform::ComponentRegistry::ClassOf(*this);
  if (cls == nullptr) return true;
  for (const platform::SavedReference& r : cls->references()) {
    if (r.get(*this) == nullptr) {
      Debug::LogError(r.name + " is null");
      return false;
    }
  }
  return true;
}

template class UIMono<FrameworkCopy>;
template class UIMono<MapEditorCopy>;

}  // namespace framework_detail
