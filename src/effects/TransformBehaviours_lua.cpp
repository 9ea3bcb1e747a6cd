/*
 * Registers the behaviours that shake, follow, mirror or place objects and cameras as Lua classes.
 * One function takes the Lua state and, class by class, ties a name to a C++ method or field, so a
 * script that sets a field changes the component itself. The quoted names are what scripts use:
 * changing one breaks them even though the C++ still compiles.
 */
#include "effects/CameraBehaviours.h"
#include "effects/EffectsLua.h"
#include "effects/Followers.h"
#include "effects/Movers.h"
#include "effects/Shake.h"
#include "platform/anim/AnimationCurveLua.h"
#include "platform/core/GameObject.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;

namespace effects_lua {

void BindTransformBehaviours(lua::LuaState& s) {
  // Neither `playing` nor `Wave` is bound here, so a script learns of the end of a run through
  // luaCallback or callback. Play reads the origin afresh, so settings are best assigned before it
  // is called.
  Behaviour(lua::Class<Shake>(s, "Shake"))
      .Method("Play", &Shake::Play)
      .Field("angle", &Shake::angle)
      .Field("amplitude", &Shake::amplitude)
      .Field("rate", &Shake::rate)
      .Field("luaCallback", &Shake::luaCallback)
      .Field("callback", &Shake::callback)
      .Field("cure", &Shake::cure)
      .Field("duration", &Shake::duration)
      .Field("low", &Shake::low)
      .Field("delay", &Shake::delay)
      .Field("dirType", &Shake::dirType)
      .Field("isShakeMatrix", &Shake::isShakeMatrix)
      .Field("isAutoPlay", &Shake::isAutoPlay)
      .Field("isIgnoreScaledTime", &Shake::isIgnoreScaledTime);
  // No method is bound for this class here; a script steers it by assigning its fields.
  Behaviour(lua::Class<FollowNode>(s, "FollowNode"))
      .Field("parentNode", &FollowNode::parentNode)
      .Field("offsetPos", &FollowNode::offsetPos)
      .Field("offsetRotate", &FollowNode::offsetRotate);
  Behaviour(lua::Class<FollowUINode>(s, "FollowUINode"))
      .Method("Play", &FollowUINode::Play)
      .Field("mTarget", &FollowUINode::mTarget)
      .Field("mOffset", &FollowUINode::mOffset);
  Behaviour(lua::Class<FollowWorldPos>(s, "FollowWorldPos"))
      .Field("m_Target", &FollowWorldPos::m_Target)
      .Field("m_Offset", &FollowWorldPos::m_Offset);
  // The target, both offsets and the two switches are plain fields, so they can be changed one at
  // a time from Lua.
  Behaviour(lua::Class<FollowTarget>(s, "FollowTarget"))
      .Field("target", &FollowTarget::target)
      .Field("offset", &FollowTarget::offset)
      .Field("isLateUpdate", &FollowTarget::isLateUpdate)
      .Field("isUpdateRotate", &FollowTarget::isUpdateRotate)
      .Field("checkRotateTr", &FollowTarget::checkRotateTr)
      .Field("rotateOffset", &FollowTarget::rotateOffset);
  Behaviour(lua::Class<MirrorFlipCamera>(s, "MirrorFlipCamera"))
      .Field("flipHorizontal", &MirrorFlipCamera::flipHorizontal);
  Behaviour(lua::Class<SameCamera>(s, "SameCamera"))
      .Method("SetMainCamera", &SameCamera::SetMainCamera)
      .Field("isClearListen", &SameCamera::isClearListen)
      .Field("isSamePos", &SameCamera::isSamePos)
      .Field("isSameSet", &SameCamera::isSameSet);
  Behaviour(lua::Class<SetCameraPos>(s, "SetCameraPos"))
      .Method("SetPos", &SetCameraPos::SetPos)
      .Field("cameraTr", &SetCameraPos::cameraTr);
  // Position and rotation have separate methods, while `tr` is shared by the class's binding as a
  // single field.
  Behaviour(lua::Class<SetTransformPos>(s, "SetTransformPos"))
      .Method("SetPos", &SetTransformPos::SetPos)
      .Method("SetRotate", &SetTransformPos::SetRotate)
      .Field("tr", &SetTransformPos::tr);
  // The spelling `durtion` is the same in the member and in the Lua name, so both sides and the
  // scripts have to change together.
  Behaviour(lua::Class<RotateSameTime>(s, "RotateSameTime"))
      .Field("durtion", &RotateSameTime::durtion)
      .Field("aniCurve", &RotateSameTime::aniCurve);
}

}  // namespace effects_lua
