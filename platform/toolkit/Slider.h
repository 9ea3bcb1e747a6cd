#pragma once
// A slider (the boot screen's progress bar): a progress bar starting at 0.

#include "platform/toolkit/ProgressBar.h"

namespace platform::toolkit {

class Slider : public ProgressBar {
 public:
  Slider() { value_ = 0; }
};

}  // namespace platform::toolkit
