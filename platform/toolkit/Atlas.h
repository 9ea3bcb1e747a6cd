#pragma once
// The atlas component that atlas bundles carry on their template's root.
// Its name is its object's name, which is the atlas name sprites report.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform::toolkit {

class Atlas : public Component {
 public:
  // The names of the atlas's sprites, in the atlas's order.
  std::vector<std::string> spriteNames;
};

}  // namespace platform::toolkit
