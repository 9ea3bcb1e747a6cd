#pragma once
// Static helpers the Lua framework offers its scripts: system classes by
// name, the managers scripts reach, and C++ delegates over Lua functions.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "lua_host/Managers.h"
#include "platform/core/GameObject.h"
#include "platform/lua/LuaByteBuffer.h"
#include "platform/lua/LuaState.h"

namespace Corvane {

// A class of the system, as a script names it (C# dots: "Corvane.LuaHelper",
// "com.engine.massload.LoaderItem"). One object per name, so scripts may
// compare what GetType gives.
class SystemType {
 public:
  SystemType(std::string fullName, std::type_index type) : fullName_(std::move(fullName)), type_(type) {}
  const std::string& FullName() const { return fullName_; }
  std::type_index type() const { return type_; }

 private:
  std::string fullName_;
  std::type_index type_;
};

class LuaHelper {
 public:
  using Types = std::map<std::string, std::shared_ptr<const SystemType>, std::less<>>;

  // The class of that full name, or nullptr: every class bound for Lua in
  // the Lua manager's state (each binding declares itself), and those added
  // with RegisterType.
  static std::shared_ptr<const SystemType> GetType(std::string_view classname);
  // For a class scripts name but Lua does not see. A second class under a
  // name already known is refused (std::logic_error).
  static void RegisterType(std::string fullName, std::type_index type);

  static PanelManager* GetPanelManager();
  static ResourceManager* GetResManager();
  static NetworkManager* GetNetManager();
  static EffectManager* GetEffectManager();

  // Delegates that call `func`; empty when there is no function.
  static std::function<void()> Action(platform::lua::LuaFunction func);
  // The UI event listener's delegate: one scene-object argument.
  static std::function<void(platform::GameObject*)> VoidDelegate(platform::lua::LuaFunction func);

  // func(data) when there is a function, then a warning with the byte count.
  static void OnCallLuaFunc(const platform::lua::LuaByteBuffer& data, platform::lua::LuaFunction func);
  // A warning with the text and its length (in UTF-16 units, as the scripts'
  // side counts), then func(data) when there is a function.
  static void OnJsonCallFunc(const std::string& data, platform::lua::LuaFunction func);
};

}  // namespace Corvane
