#pragma once
// The studio's own UI components. The touch components live in Click.h,
// UIRectOnClick.h and LongPress.h, the folds in UIFold.h; the flat-colour
// polygons exist as a registered class so far, so views from bundles can
// hold them and code can find them by class name ("Polygon").

#include "platform/core/Component.h"
#include "platform/toolkit/Click.h"
#include "platform/toolkit/LongPress.h"
#include "platform/toolkit/UIFold.h"
#include "platform/toolkit/UIRectOnClick.h"

namespace platform::toolkit {

class Polygon : public MonoBehaviour {};

}  // namespace platform::toolkit
