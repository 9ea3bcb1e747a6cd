#include "engine_utils/LuaBindings.h"

#include "platform/anim/Animation.h"
#include "platform/lua/Bind.h"

void RegisterEngineUtilsLua() {
  using namespace engine_utils_lua;
  platform::anim::RegisterAnimationLua();
  platform::lua::Registry::AddOnce({BindLocalVarManager, BindActionMgr, BindAnimationEventReceiver, BindTools});
}
