#pragma once
// The toolkit's widget and behaviour kinds that hold no behaviour of their
// own yet: views from bundles can carry them, code finds them by class, and
// their members arrive with the system's UI widgets. The class names are the
// names Lua asks for (README, "Component kinds").

#include "platform/core/Component.h"

namespace platform::toolkit {

class Button : public MonoBehaviour {};
class Toggle : public MonoBehaviour {};
// The base of the bars that show one value: sliders and scroll bars.
class ProgressBar : public MonoBehaviour {};
class ScrollBar : public ProgressBar {};
class InputField : public MonoBehaviour {};
class PopupList : public MonoBehaviour {};
class Panel : public MonoBehaviour {};
class Grid : public MonoBehaviour {};
class Table : public MonoBehaviour {};
class WrapContent : public MonoBehaviour {};
class CenterOnChild : public MonoBehaviour {};
class DragScrollView : public MonoBehaviour {};
class DragDropItem : public MonoBehaviour {};
class SpriteAnimation : public MonoBehaviour {};
// The base of the tweeners: where a tween stands (its factor, 0 at the
// beginning of a forward play, 1 at its end) and one pass's duration. The
// tweening itself arrives with the system's UI widgets.
class Tweener : public MonoBehaviour {
 public:
  float duration = 1;
  float tweenFactor = 0;
  // Back to the beginning of a forward play.
  void ResetToBeginning() { tweenFactor = 0; }
  // Plays toward the end from where it stands.
  void PlayForward() {
    forward_ = true;
    set_enabled(true);
  }
  bool playingForward() const { return forward_ && enabled(); }

 private:
  bool forward_ = false;
};
class TweenAlpha : public Tweener {};
class TweenScale : public Tweener {};
class TweenPosition : public Tweener {};
class TweenColor : public Tweener {};
class TweenRotation : public Tweener {};

}  // namespace platform::toolkit
