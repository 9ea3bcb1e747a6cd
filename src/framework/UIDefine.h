#pragma once
// The screen framework's enumerations, one set per framework copy.

#include "framework/CopySettings.h"

namespace framework_detail {

template <class Copy>
struct UIDefine {
  // Kind of a screen; CloseUI and GetUIByType look screens up by it.
  enum class EUIType { None = 0, Main = 1 };
  enum class EUISubType { None = 0 };
  // The canvas layer a screen is placed in.
  enum class EUIDepth { BackGround = 0, MainBack = 1, MainFront = 2, Transitions = 3 };
  // The open and close animation of a screen.
  enum class EUIAppearType {
    None = 0,
    PopLeft = 1,
    PopRight = 2,
    PopUp = 3,
    PopDown = 4,
    TransformBig = 5,
    FadeIn = 6,
    Expand = 7
  };
};

}  // namespace framework_detail

namespace Vexor {
using UIDefine = framework_detail::UIDefine<framework_detail::FrameworkCopy>;
using EUIType = UIDefine::EUIType;
using EUISubType = UIDefine::EUISubType;
using EUIDepth = UIDefine::EUIDepth;
using EUIAppearType = UIDefine::EUIAppearType;
}  // namespace Vexor

namespace Vexor::MapEditor {
using UIDefine = framework_detail::UIDefine<framework_detail::MapEditorCopy>;
using EUIType = UIDefine::EUIType;
using EUISubType = UIDefine::EUISubType;
using EUIDepth = UIDefine::EUIDepth;
using EUIAppearType = UIDefine::EUIAppearType;
}  // namespace Vexor::MapEditor
