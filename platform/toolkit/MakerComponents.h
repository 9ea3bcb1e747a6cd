#pragma once
// The studio's own UI components (click forwarding to Lua, long press, fold
// animation, flat-colour polygons). Their behaviour comes with the UI
// widgets of the system; here they exist as registered classes, so views
// from bundles can hold them and code can find them by class name
// ("Click", "LongPress", "UIFold", "Polygon").

#include "platform/core/Component.h"

namespace platform::toolkit {

class Click : public MonoBehaviour {};
class LongPress : public MonoBehaviour {};
class UIFold : public MonoBehaviour {};
class Polygon : public MonoBehaviour {};

}  // namespace platform::toolkit
