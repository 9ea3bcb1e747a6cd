#include "engine_utils/ActionMgr.h"
#include "engine_utils/LuaBindings.h"
#include "platform/lua/Bind.h"
#include "platform/lua/LuaByteBuffer.h"

#include <stdexcept>

namespace lua = platform::lua;

// Bound as itself, with or without the engine's Component classes; the
// clip player it hands out is bound by platform/anim.
void engine_utils_lua::BindActionMgr(lua::LuaState& s) {
  lua::Class<ActionMgr>(s, "ActionMgr")
      .Property("enabled", &ActionMgr::enabled, &ActionMgr::set_enabled)
      .ReadOnly("gameObject", [](const ActionMgr& m) { return m.gameObject(); })
      .Field("actorType", &ActionMgr::actorType)
      .ReadOnly("animation", &ActionMgr::animation)
      .ReadOnly("CurClip", &ActionMgr::CurClip)
      .Property("speed", &ActionMgr::speed, &ActionMgr::set_speed)
      .Property(
          "speedAll", [](const ActionMgr&) -> float { throw std::logic_error("ActionMgr.speedAll is write-only"); },
          &ActionMgr::set_speedAll)
      .Static("ParseACTData", [](const lua::LuaByteBuffer& bytes) { ActionMgr::ParseACTData(bytes.buffer); })
      .Static("AddClipState", &ActionMgr::AddClipState)
      .Static("Clear", &ActionMgr::Clear)
      .Method("InitAnimation", &ActionMgr::InitAnimation)
      .Method("PlayAnimation", &ActionMgr::PlayAnimation)
      .Method("SetState", &ActionMgr::SetState)
      .Method("SetImmediately", &ActionMgr::SetImmediately)
      .Method("CurrAnimationTime", &ActionMgr::CurrAnimationTime)
      .Method("CurrAnimationLength", &ActionMgr::CurrAnimationLength)
      .Method("getAnimationLength", lua::Select<float(const std::string&) const>(&ActionMgr::getAnimationLength))
      .Method("getAnimationLength", lua::Select<float(int32_t) const>(&ActionMgr::getAnimationLength))
      .Method("HasAnimation", lua::Select<bool(const std::string&) const>(&ActionMgr::HasAnimation))
      .Method("HasAnimation", lua::Select<bool(int32_t) const>(&ActionMgr::HasAnimation))
      .Method("SetCullingType", &ActionMgr::SetCullingType)
      .Method("SetActionSpeed", &ActionMgr::SetActionSpeed);
}
