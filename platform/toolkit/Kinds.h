#pragma once
// The toolkit's widget and behaviour kinds that hold no behaviour of their
// own yet: views from bundles can carry them, code finds them by class, and
// their members arrive with the system's UI widgets. The class names are the
// names Lua asks for (README, "Component kinds").

#include "platform/core/Component.h"
// The kinds with behaviour of their own, listed here for code that finds
// every kind by class.
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/Toggle.h"

namespace platform::toolkit {

// The base of the bars that show one value: sliders and scroll bars.
class ProgressBar : public MonoBehaviour {};
class ScrollBar : public ProgressBar {};
class InputField : public MonoBehaviour {};
class PopupList : public MonoBehaviour {};
class Grid : public MonoBehaviour {};
class Table : public MonoBehaviour {};
class WrapContent : public MonoBehaviour {};
class CenterOnChild : public MonoBehaviour {};
class DragScrollView : public MonoBehaviour {};
class DragDropItem : public MonoBehaviour {};
class SpriteAnimation : public MonoBehaviour {};
// The base of the tweeners.
class Tweener : public MonoBehaviour {};
class TweenAlpha : public Tweener {};
class TweenScale : public Tweener {};
class TweenPosition : public Tweener {};
class TweenColor : public Tweener {};
class TweenRotation : public Tweener {};

}  // namespace platform::toolkit
