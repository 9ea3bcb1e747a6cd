// What Lua sees of the input: `com.game.InputEventHandler` (`instance`,
// the four mode setters, `Reset`, `CheckHitGridObj`, and its fields `mode`,
// `hitGo_camera`, `gridLayer`, `cur_touch_pos`), the enumerations
// `com.game.InputEventHandler.Input_Mode` and `com.game.PressStatus`.

#include "lua_host/InputEventHandler.h"
#include "lua_host/LuaBindings.h"
#include "platform/core/GameObject.h"
#include "platform/lua/Bind.h"
#include "platform/physics/PhysicsLua.h"

namespace lua = platform::lua;

namespace {

void BindInput(lua::LuaState& s) {
  using com::game::InputEventHandler;
  using com::game::PressStatus;
  using M = InputEventHandler::Input_Mode;
  lua::Class<InputEventHandler>(s, "com.game.InputEventHandler")
      .StaticProperty("instance", [] { return InputEventHandler::instance(); })
      .Field("mode", &InputEventHandler::mode)
      .Field("hitGo_camera", &InputEventHandler::hitGo_camera)
      .ReadOnly("gridLayer", &InputEventHandler::gridLayer)
      .ReadOnly("cur_touch_pos", &InputEventHandler::cur_touch_pos)
      .Method("SetInputMode_None", &InputEventHandler::SetInputMode_None)
      .Method("SetInputMode_Normal", &InputEventHandler::SetInputMode_Normal)
      .Method("SetInputMode_Battle", &InputEventHandler::SetInputMode_Battle)
      .Method("SetInputMode_Main", &InputEventHandler::SetInputMode_Main)
      .Method("Reset", &InputEventHandler::Reset)
      .Method("CheckHitGridObj", &InputEventHandler::CheckHitGridObj);
  lua::Enum<M>(s, "com.game.InputEventHandler.Input_Mode",
               {{"None", M::None}, {"Normal", M::Normal}, {"Battle", M::Battle}, {"Main", M::Main}});
  lua::Enum<PressStatus>(s, "com.game.PressStatus",
                         {{"None", PressStatus::None},
                          {"Press", PressStatus::Press},
                          {"Click", PressStatus::Click},
                          {"LongPress", PressStatus::LongPress},
                          {"Drag", PressStatus::Drag},
                          {"Zoom", PressStatus::Zoom}});
}

}  // namespace

void RegisterInputLua() {
  platform::physics::RegisterPhysicsLua();
  lua::Registry::AddOnce({BindInput});
}
