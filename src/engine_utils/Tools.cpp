#include "engine_utils/Tools.h"

#include "platform/core/Application.h"

namespace com::engine {

void Tools::SetFrameRate(int level) {
  int rate = 30;
  if (level == 3) rate = 60;
  else if (level == 2) rate = 45;
  platform::Application::targetFrameRate = rate;
}

}  // namespace com::engine
