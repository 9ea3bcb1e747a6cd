#include "platform/input/Input.h"

namespace platform {

std::vector<Touch>& Input::Touches() {
  static std::vector<Touch> touches;
  return touches;
}

Touch Input::GetTouch(int index) {
  const auto& t = Touches();
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[static_cast<size_t>(index)];
}

}  // namespace platform
