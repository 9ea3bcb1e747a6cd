#pragma once
// Constants of the Lua framework that scripts may read.

#include <string>
#include <string_view>

#include "platform/core/GlobalState.h"

namespace Corvane {

struct AppConst {
  static constexpr bool DebugMode = false;
  static constexpr bool ExampleMode = false;
  static constexpr bool UpdateMode = false;
  static constexpr bool LuaByteMode = false;
  static constexpr bool LuaBundleMode = true;
  static constexpr int TimerInterval = 1;
  static constexpr int GameFrameRate = 30;
  static constexpr std::string_view AppName = "Corvane";
  static constexpr std::string_view LuaTempDir = "Lua/";
  static constexpr std::string_view AppPrefix = "Corvane_";
  static constexpr std::string_view ExtName = ".orbis3d";

  // A development address; the setting "luaWebUrl".
  static std::string WebUrl();
  // "StreamingAssets/" + the OS folder + "/".
  static inline std::string AssetDir;
  static inline std::string UserId;
  // The gate of the game server: the settings "socketAddress" and
  // "socketPort" at Init (empty and 0 without them); scripts may replace them.
  static inline int SocketPort = 0;
  static inline std::string SocketAddress;
  // The engine's data folder + "/Scripts/Corvane".
  static std::string FrameworkRoot();

  // Class initialisation: AssetDir from the OS folder of this moment, the
  // gate from the settings.
  static void Init();

 private:
  static void ResetToStart() {
    AssetDir.clear();
    UserId.clear();
    SocketPort = 0;
    SocketAddress.clear();
  }
  static inline const bool resetRegistered_ = platform::GlobalState::Register("AppConst", &ResetToStart);
};

}  // namespace Corvane
