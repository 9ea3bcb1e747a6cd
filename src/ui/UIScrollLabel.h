#pragma once
// A single-line label wider than its scroll view's clip region scrolls left
// by its overflow plus 10 units, rests, jumps back and starts again. The
// moving copy is made when the component starts; the original keeps the text
// and the start position and is no longer drawn.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/toolkit/Label.h"

class UIScrollLabel : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::toolkit::Label> originLb;
  float START_DELAY = 1;
  // Seconds of scrolling per font-size unit of overflow.
  float SPEED_PER_UNIT = 0.5f;
  float END_DELAY = 1;

  // For Lua after it changed the text of originLb: the copy takes it and the
  // scroll starts anew.
  void ResetLabel();

  platform::toolkit::Label* showLb() const { return showLb_.get(); }

  void Start() override;

 private:
  void Play();
  platform::Ref<platform::MonoBehaviour> mScroll_;
  platform::Ref<platform::toolkit::Label> showLb_;
};
