#pragma once
// The atlas component that atlas bundles carry on their template's root.
// Its name is its object's name, which is the atlas name sprites report.

#include "platform/core/Component.h"

namespace platform::toolkit {

class Atlas : public Component {};

}  // namespace platform::toolkit
