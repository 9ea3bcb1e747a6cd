#pragma once
// Touches as the system reads them. The headless player has no screen: the
// executable or a test puts the touches of the current frame here.

#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct Touch {
  int fingerId = 0;
  Vector2 position;  // screen pixels, origin bottom left
};

class Input {
 public:
  static int touchCount() { return static_cast<int>(Touches().size()); }
  // The touch at `index`; a default touch outside 0..touchCount()-1.
  static Touch GetTouch(int index);
  // The touches of the current frame, first finger first.
  static void SetTouches(std::vector<Touch> touches) { Touches() = std::move(touches); }
  // Tests only: no finger on the screen.
  static void ResetForTests() { Touches().clear(); }

 private:
  static std::vector<Touch>& Touches();
};

}  // namespace platform
