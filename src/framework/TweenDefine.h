/*
 * Declares play modes and property kinds inside a template so that each framework copy gets its
 * own types.
 */
#pragma once
// The tween engine's enumerations, one set per framework copy.

#include "framework/CopySettings.h"

namespace framework_detail {

// Enumerations nested in different instantiations are distinct, so a framework value does not
// convert to its map editor counterpart.
template <class Copy>
struct TweenDefine {
  enum class EN_TweenerPlayMode { Once = 0, Loop = 1, PingPong = 2, LimitNumberLoop = 3, LimitNumberPingPong = 4 };
  // None marks a tween without a property; its ChangeValue writes nothing.
  enum class EN_TransforrOvazoerType {
    None = 0,
    LocalPosition = 1,
    Position = 2,
    LocalRotation = 3,
    Rotation = 4,
    Scale = 5
  };
};

}  // namespace framework_detail

namespace Vexor {
using TweenDefine = framework_detail::TweenDefine<framework_detail::FrameworkCopy>;
using EN_TweenerPlayMode = TweenDefine::EN_TweenerPlayMode;
using EN_TransforrOvazoerType = TweenDefine::EN_TransforrOvazoerType;
}  // namespace Vexor

namespace Vexor::MapEditor {
using TweenDefine = framework_detail::TweenDefine<framework_detail::MapEditorCopy>;
using EN_TweenerPlayMode = TweenDefine::EN_TweenerPlayMode;
using EN_TransforrOvazoerType = TweenDefine::EN_TransforrOvazoerType;
}  // namespace Vexor::MapEditor
