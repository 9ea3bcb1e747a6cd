#pragma once
// Long presses on real time (the game's time scale does not stretch them).
// LongPress only notices and logs one; LongPressChoice (the squad list's)
// tells Lua "SquadView.InLongPress" when one begins and
// "SquadView.OutLongPress" on the frame after it ends, both with releaseArg
// and the component's object, and gives up a press whose finger moves more
// than 2 pixels before it becomes long.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/lua/LuaState.h"
#include "platform/toolkit/UIEvents.h"

namespace platform::toolkit {

class LongPress : public MonoBehaviour, public UIEventTarget {
 public:
  // Seconds held before a press is long.
  float time = 0.6f;
  // Lua keeps its own data here; the component does not read them.
  std::string pressArg;
  lua::LuaTable pressLuaTbl;
  std::string pressKey;
  std::string releaseArg;
  lua::LuaTable releaseLuaTbl;
  std::string releaseKey;

  float pressTime = 0;
  bool longPress = false;
  bool pressed = false;

  void OnPress(bool isPressed) override;
  void Update() override;
  // Disabling or destroying ends a press as a release would.
  void OnDisable() override { OnPress(false); }
};

class LongPressChoice : public MonoBehaviour, public UIEventTarget {
 public:
  float time = 0.6f;
  // Kept for Lua; not read.
  float onPressTime = 0.25f;
  std::string pressArg;
  lua::LuaTable pressLuaTbl;
  std::string pressKey;
  // Both Lua calls pass this one.
  std::string releaseArg;
  lua::LuaTable releaseLuaTbl;
  std::string releaseKey;

  float pressTime = 0;
  bool longPress = false;
  bool pressed = false;
  // Where the first touch was when the press began (zero without a touch).
  Vector3 touch_pos;

  void OnPress(bool isPressed) override;
  void Update() override;
  // A long press that had begun is told to Lua as ended on the next frame
  // the component runs.
  void OnDisable() override { pressed = false; }
  // Forgets a long press without telling Lua.
  void Reset() { longPress = false; }
};

}  // namespace platform::toolkit
