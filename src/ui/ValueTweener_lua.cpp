/*
 * Publishes the value tween to Lua under ROvazo names. A script creates a tween, sets its fields
 * and callbacks, and then calls Open; creation alone plays nothing. CreateValueTweener can return
 * null, for a duration of 0 for instance, so the result needs a test before its fields are set.
 */
#include "platform/core/Transform.h"
#include "platform/lua/Bind.h"
#include "ui/LuaBindings.h"
#include "ui/ValueTweener.h"

namespace lua = platform::lua;
using ROvazo::EN_TweenerPlayMode;
using ROvazo::ValueTweener;

void ui_lua::BindValueTweener(lua::LuaState& s) {
  // SetLoop can choose just Loop or PingPong; for the other modes a script assigns one of these
  // values to play_mode.
  lua::Enum<EN_TweenerPlayMode>(s, "ROvazo.EN_TweenerPlayMode",
                                {{"Once", EN_TweenerPlayMode::Once},
                                 {"Loop", EN_TweenerPlayMode::Loop},
                                 {"PingPong", EN_TweenerPlayMode::PingPong},
                                 {"LimitNumberLoop", EN_TweenerPlayMode::LimitNumberLoop},
                                 {"LimitNumberPingPong", EN_TweenerPlayMode::LimitNumberPingPong}});
  // Bound without members of its own, as the base that the ValueTweener binding names.
  lua::Class<ROvazo::BaseTweener>(s, "ROvazo.BaseTweener").Base<platform::Behaviour>();
  // Resume is not bound because Kill does the same. The EventValueChange entry returns its
  // argument unchanged: the Lua function has already become a callback when it arrives as the
  // parameter.
  lua::Class<ValueTweener>(s, "ROvazo.ValueTweener")
      .Base<ROvazo::BaseTweener>()
      .Field("startValue", &ValueTweener::startValue)
      .Field("speed", &ValueTweener::speed)
      .Field("addSpeed", &ValueTweener::addSpeed)
      .Field("duration", &ValueTweener::duration)
      .Field("startDelay", &ValueTweener::startDelay)
      .Field("overStay", &ValueTweener::overStay)
      .Field("play_mode", &ValueTweener::play_mode)
      .Field("limit_number", &ValueTweener::limit_number)
      .Field("ignore_time_scale", &ValueTweener::ignore_time_scale)
      .Field("OnValueChange", &ValueTweener::OnValueChange)
      .Field("start_call_back", &ValueTweener::start_call_back)
      .Field("over_call_back", &ValueTweener::over_call_back)
      .Field("kill_call_back", &ValueTweener::kill_call_back)
      .Static("CreateValueTweener", &ValueTweener::CreateValueTweener)
      .Static("KillValueTweener", &ValueTweener::KillValueTweener)
      .Method("Open", &ValueTweener::Open)
      .Method("SetLoop", &ValueTweener::SetLoop)
      .Method("Kill", &ValueTweener::Kill)
      .Method("SetProperty", &ValueTweener::SetProperty)
      // The callback type, made from a Lua function.
      .Static("EventValueChange", [](ValueTweener::EventValueChange f) { return f; });
}
