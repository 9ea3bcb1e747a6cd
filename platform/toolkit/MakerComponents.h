#pragma once
// The studio's own UI components. The touch components live in Click.h,
// UIRectOnClick.h and LongPress.h, the folds in UIFold.h, the six-stat
// chart in Polygon.h.

#include "platform/core/Component.h"
#include "platform/toolkit/Click.h"
#include "platform/toolkit/LongPress.h"
#include "platform/toolkit/Polygon.h"
#include "platform/toolkit/UIFold.h"
#include "platform/toolkit/UIRectOnClick.h"
