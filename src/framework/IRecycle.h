#pragma once
// What pooled objects are told: a component that implements it hears when
// its object leaves the pool (or has just been made for it) and when it
// enters the pool.

#include "framework/CopySettings.h"

namespace framework_detail {

template <class Copy>
class IRecycle {
 public:
  virtual ~IRecycle() = default;
  virtual void RecycleInit() = 0;
  virtual void Recycled() = 0;
};

}  // namespace framework_detail

namespace Vexor {
using IRecycle = framework_detail::IRecycle<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using IRecycle = framework_detail::IRecycle<framework_detail::MapEditorCopy>;
}
