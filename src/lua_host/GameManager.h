#pragma once
// Starts the scripts one frame after the managers are registered: the Lua
// bundles, "Main", and 0.3 seconds later "Main.Enter".

#include <functional>
#include <string>

#include "lua_host/Managers.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Routine.h"

namespace Corvane {

class GameManager : public Manager {
 public:
  bool initialize = false;
  static inline std::string loginData;
  static inline std::string enterBattleData;
  static inline std::string battleBackRollData;

  void Start() override;
  void OnDestroy() override;
  void StartLua();

  // The start-up driver's progress mark ("StartLua"); installed by it.
  static void SetReportMark(std::function<void(const std::string&)> mark);

 private:
  platform::Routine EnterAfterMain();
  // The three texts and the mark hook back to their start.
  static void ResetToStart();
  static inline const bool resetRegistered_ = platform::GlobalState::Register("GameManager", &ResetToStart);
};

}  // namespace Corvane

struct LuaConst {
  static std::string osDir();
  static std::string luaResDir();
  static std::string streamDir();
  static inline bool openLuaSocket = true;
  static inline bool openLuaDebugger = false;

 private:
  static void ResetToStart() {
    openLuaSocket = true;
    openLuaDebugger = false;
  }
  static inline const bool resetRegistered_ = platform::GlobalState::Register("LuaConst", &ResetToStart);
};
