#include "platform/lua/Bind.h"
#include "settings/GameDefine.h"
#include "settings/LuaBindings.h"

namespace lua = platform::lua;

void settings_lua::BindGameDefine(lua::LuaState& s) {
  // Scripts see only the click-sound kinds; the class table is there so that
  // any other name raises instead of reading nil.
  lua::StaticClass(s, "GameDefine", typeid(GameDefine));
  using T = GameDefine::UISoundType;
  lua::Enum<T>(s, "GameDefine.UISoundType",
               {{"None", T::None},
                {"Click", T::Click},
                {"ChangeValue", T::ChangeValue},
                {"Receive", T::Receive},
                {"Tab", T::Tab},
                {"MainView", T::MainView},
                {"Back", T::Back},
                {"Sure", T::Sure}});
}
