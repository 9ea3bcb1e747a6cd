/*
 * Exposes GameConsts to Lua: functions and constants as they are, and the five folder strings as
 * writable properties. The properties hold no copy; each get or set calls the GameConsts accessor
 * again, so scripts and C++ work on the same value.
 */
#include "platform/lua/Bind.h"
#include "settings/GameConsts.h"
#include "settings/LuaBindings.h"

namespace lua = platform::lua;

void settings_lua::BindGameConsts(lua::LuaState& s) {
  // The folder and the four paths are writable: scripts relocate them.
  auto writable = [](std::string& (*slot)()) {
    // Both closures keep the accessor's address, not the string's. Binding therefore computes no
    // folder, and the encryption switch can still be set afterwards, until the first real read.
    return std::make_pair([slot] { return slot(); }, [slot](std::string v) { slot() = std::move(v); });
  };
  lua::Class<GameConsts> c(s, "GameConsts");
  c.Constructor<>()
      .Static("GetOS", &GameConsts::GetOS)
      .Static("IOSBindBtn", &GameConsts::IOSBindBtn)
      .StaticReadOnly("AB_END", &GameConsts::AB_END)
      .StaticReadOnly("LUA_AB_END", &GameConsts::LUA_AB_END)
      .StaticReadOnly("DEC_TXT_END", &GameConsts::DEC_TXT_END)
      .StaticReadOnly("DecMark", &GameConsts::DecMark)
      .StaticReadOnly("FixedAndroidPackageName", &GameConsts::FixedAndroidPackageName)
      .StaticReadOnly("FixedAndroidResVersion", &GameConsts::FixedAndroidResVersion)
      .StaticReadOnly("FixedIOSPackageName", &GameConsts::FixedIOSPackageName)
      .StaticReadOnly("FixedIOSResVersion", &GameConsts::FixedIOSResVersion);
  // The element type is deduced from the first entry, the one that names std::pair; the braced
  // entries only convert to it.
  for (auto [name, slot] : {std::pair{"osDir", &GameConsts::osDir},
                            {"PersistentDataPath", &GameConsts::PersistentDataPath},
                            {"StreamingAssetsPath", &GameConsts::StreamingAssetsPath},
                            {"StreamingAssetsUrl", &GameConsts::StreamingAssetsUrl},
                            {"PersistentDataUrl", &GameConsts::PersistentDataUrl}}) {
    auto [get, set] = writable(slot);
    c.StaticProperty(name, get, set);
  }
}
