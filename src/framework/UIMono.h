#pragma once
// The view component of a screen: the component on the screen's view object
// that holds the references to its widgets, set in the view's template.
//
// A view class registers its reference fields, in their declaration order,
// with the component registry (ComponentRegistry::Register<V>(...)
// .Reference("btn_ok", &V::btn_ok)...): that is what copies them into each
// instance of the template, and what Check reads.

#include <memory>

#include "framework/CopySettings.h"
#include "platform/core/Component.h"

namespace framework_detail {

template <class Copy>
class UIBase;

template <class Copy>
class UIMono : public platform::MonoBehaviour {
 public:
  void SetUIBase(UIBase<Copy>* uiBase);
  UIBase<Copy>* GetUIBase() const { return uiBase.lock().get(); }
  template <class T>
  T* GetUIBase() const {
    return dynamic_cast<T*>(GetUIBase());
  }

  // The registered reference fields in order: the first that is empty logs
  // its name followed by " is null", and the check fails. A view class with
  // no registered references passes.
  bool Check() const;

  // The screen it belongs to; a screen that is gone reads null.
  std::weak_ptr<UIBase<Copy>> uiBase;
};

}  // namespace framework_detail

namespace Vexor {
using UIMono = framework_detail::UIMono<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using UIMono = framework_detail::UIMono<framework_detail::MapEditorCopy>;
}
