#include "lua_host/LuaHelper.h"

#include <map>
#include <optional>
#include <stdexcept>

#include "lua_host/EffectManager.h"
#include "lua_host/LuaManager.h"
#include "lua_host/NetworkManager.h"
#include "lua_host/PanelManager.h"
#include "platform/core/GlobalState.h"
#include "platform/lua/Bind.h"
#include "settings/Debug.h"

namespace Corvane {

namespace {

// Classes that layers above name without binding them for Lua.
LuaHelper::Types& RegisteredTypes() {
  static LuaHelper::Types types;
  return types;
}
// The per-state cache goes with the Lua manager, which the world's reset
// destroys; the classes registered from above are forgotten here.
[[maybe_unused]] const bool kResetRegistered =
    platform::GlobalState::Register("LuaHelper", [] { RegisteredTypes().clear(); });

// UTF-16 units of UTF-8 text: one per sequence, two for those beyond the
// basic plane; a stray byte counts as the one replacement it decodes to.
size_t Utf16Length(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++n;
    if (c >= 0xF0) ++n;
  }
  return n;
}

}  // namespace

std::shared_ptr<const SystemType> LuaHelper::GetType(std::string_view classname) {
  const Types& registered = RegisteredTypes();
  if (auto it = registered.find(classname); it != registered.end()) return it->second;
  // Every class bound for Lua declares itself to the binding layer; the
  // state's manager keeps one object per name for as long as the state lives.
  LuaManager* manager = AppFacade::Instance()->GetManager<LuaManager>(ManagerName::Lua);
  if (manager == nullptr || !manager->lua || manager->lua->disposed()) return nullptr;
  Types& seen = manager->systemTypes;
  if (auto it = seen.find(classname); it != seen.end()) return it->second;
  std::optional<platform::lua::BoundClass> bound = platform::lua::FindBoundClass(*manager->lua, classname);
  if (!bound) return nullptr;
  auto type = std::make_shared<const SystemType>(bound->fullName, bound->type);
  seen.emplace(bound->fullName, type);
  return type;
}

void LuaHelper::RegisterType(std::string fullName, std::type_index type) {
  if (std::shared_ptr<const SystemType> known = GetType(fullName)) {
    if (known->type() == type) return;
    throw std::logic_error("LuaHelper.RegisterType: '" + fullName + "' is already another class");
  }
  auto entry = std::make_shared<const SystemType>(fullName, type);
  RegisteredTypes().emplace(std::move(fullName), std::move(entry));
}

PanelManager* LuaHelper::GetPanelManager() {
  return AppFacade::Instance()->GetManager<PanelManager>(ManagerName::Panel);
}
ResourceManager* LuaHelper::GetResManager() {
  return AppFacade::Instance()->GetManager<ResourceManager>(ManagerName::Resource);
}
NetworkManager* LuaHelper::GetNetManager() {
  return AppFacade::Instance()->GetManager<NetworkManager>(ManagerName::Network);
}
EffectManager* LuaHelper::GetEffectManager() {
  return AppFacade::Instance()->GetManager<EffectManager>(ManagerName::Effect);
}

std::function<void()> LuaHelper::Action(platform::lua::LuaFunction func) {
  return platform::lua::MakeDelegate<void()>(std::move(func));
}

std::function<void(platform::GameObject*)> LuaHelper::VoidDelegate(platform::lua::LuaFunction func) {
  return platform::lua::MakeDelegate<void(platform::GameObject*)>(std::move(func));
}

void LuaHelper::OnCallLuaFunc(const platform::lua::LuaByteBuffer& data, platform::lua::LuaFunction func) {
  if (func.valid()) func.Call(data);
  Debug::LogWarning("OnCallLuaFunc length:>>" + std::to_string(data.buffer.size()));
}

void LuaHelper::OnJsonCallFunc(const std::string& data, platform::lua::LuaFunction func) {
  Debug::LogWarning("OnJsonCallback data:>>" + platform::LogSafe(data) + " lenght:>>" +
                    std::to_string(Utf16Length(data)));
  if (func.valid()) func.Call(data);
}

}  // namespace Corvane
