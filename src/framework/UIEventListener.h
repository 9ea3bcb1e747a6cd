#pragma once
// Pointer events of a UI object as delegates taking the listener's own
// object: a click, a press, an enter, an exit and a release.

#include <functional>

#include "framework/CopySettings.h"
#include "platform/core/GameObject.h"
#include "platform/gui/PointerEvents.h"

namespace framework_detail {

template <class Copy>
class UIEventListener : public platform::gui::PointerEventTrigger {
 public:
  using VoidDelegate = std::function<void(platform::GameObject*)>;

  VoidDelegate onClick;
  VoidDelegate onDown;
  VoidDelegate onEnter;
  VoidDelegate onExit;
  VoidDelegate onUp;

  // The object's listener, added when it has none; nullptr for no object.
  static UIEventListener* Get(platform::GameObject* go) {
    if (go == nullptr) return nullptr;
    if (auto* l = go->GetComponent<UIEventListener>()) return l;
    return go->AddComponent<UIEventListener>();
  }

  void OnPointerClick(const platform::gui::PointerEventData&) override { Call(onClick); }
  void OnPointerDown(const platform::gui::PointerEventData&) override { Call(onDown); }
  void OnPointerEnter(const platform::gui::PointerEventData&) override { Call(onEnter); }
  void OnPointerExit(const platform::gui::PointerEventData&) override { Call(onExit); }
  void OnPointerUp(const platform::gui::PointerEventData&) override { Call(onUp); }

 private:
  void Call(const VoidDelegate& d) {
    // A copy: the delegate may replace itself.
    if (VoidDelegate run = d) run(gameObject());
  }
};

}  // namespace framework_detail

namespace Vexor {
using UIEventListener = framework_detail::UIEventListener<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using UIEventListener = framework_detail::UIEventListener<framework_detail::MapEditorCopy>;
}
