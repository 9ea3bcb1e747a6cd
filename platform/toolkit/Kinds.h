#pragma once
// The toolkit's widget and behaviour kinds that hold no behaviour of their
// own yet: views from bundles can carry them, code finds them by class, and
// their members arrive with the system's UI widgets. The class names are the
// names Lua asks for (README, "Component kinds").

#include "platform/core/Component.h"
// The kinds with behaviour of their own, listed here for code that finds
// every kind by class.
#include "platform/toolkit/Button.h"
#include "platform/toolkit/DragDropItem.h"
#include "platform/toolkit/Grid.h"
#include "platform/toolkit/InputField.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/PopupList.h"
#include "platform/toolkit/ProgressBar.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/toolkit/SpriteAnimation.h"
#include "platform/toolkit/Toggle.h"
#include "platform/toolkit/Tweener.h"

namespace platform::toolkit {

class WrapContent : public MonoBehaviour {};
class CenterOnChild : public MonoBehaviour {};

}  // namespace platform::toolkit
