#pragma once
// A scroll view: the panel that scrolls its list of rows. Headless there is
// nothing to drag; the language picker finds it and fills its list.

#include <cstdint>

#include "platform/core/Component.h"

namespace platform::toolkit {

class ScrollView : public MonoBehaviour {
 public:
  enum class Movement : int32_t { Horizontal = 0, Vertical = 1, Unrestricted = 2 };
  Movement movement = Movement::Vertical;
};

}  // namespace platform::toolkit
