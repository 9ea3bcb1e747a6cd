#include "lua_host/LuaHelper.h"

#include <map>
#include <stdexcept>

#include "assets/LoaderHelp.h"
#include "assets/MassLoader.h"
#include "assets/ResourcePool.h"
#include "engine_utils/LocalVarManager.h"
#include "lua_host/AppConst.h"
#include "lua_host/ByteBuffer.h"
#include "lua_host/GameManager.h"
#include "lua_host/LuaBehaviour.h"
#include "lua_host/LuaManager.h"
#include "lua_host/TimerManager.h"
#include "lua_host/Util.h"
#include "platform/lua/Convert.h"
#include "settings/Channel.h"
#include "settings/Debug.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"

namespace Corvane {

namespace {

using Types = std::map<std::string, std::shared_ptr<const SystemType>, std::less<>>;

Types& KnownTypes() {
  static Types types = [] {
    namespace massload = com::engine::massload;
    const std::pair<const char*, std::type_index> known[] = {
        {"GameConsts", typeid(GameConsts)},
        {"GameDefine", typeid(GameDefine)},
        {"Channel", typeid(Channel)},
        {"TheChannel", typeid(TheChannel)},
        {"com.engine.massload.LoaderHelp", typeid(massload::LoaderHelp)},
        {"com.engine.massload.LoaderItem", typeid(massload::LoaderItem)},
        {"com.engine.massload.MassLoader", typeid(massload::MassLoader)},
        {"com.engine.massload.ResourcePool", typeid(massload::ResourcePool)},
        {"com.engine.LocalVarManager", typeid(com::engine::LocalVarManager)},
        {"com.engine.LocalVarConst", typeid(com::engine::LocalVarConst)},
        {"Corvane.LuaManager", typeid(LuaManager)},
        {"Corvane.GameManager", typeid(GameManager)},
        {"Corvane.EffectManager", typeid(EffectManager)},
        {"Corvane.PanelManager", typeid(PanelManager)},
        {"Corvane.NetworkManager", typeid(NetworkManager)},
        {"Corvane.ResourceManager", typeid(ResourceManager)},
        {"Corvane.TimerManager", typeid(TimerManager)},
        {"Corvane.TimerInfo", typeid(TimerInfo)},
        {"Corvane.ByteBuffer", typeid(ByteBuffer)},
        {"Corvane.AppConst", typeid(AppConst)},
        {"Corvane.Util", typeid(Util)},
        {"Corvane.LuaHelper", typeid(LuaHelper)},
        {"Corvane.LuaBehaviour", typeid(LuaBehaviour)},
    };
    Types t;
    for (const auto& [name, type] : known) t.emplace(name, std::make_shared<const SystemType>(name, type));
    return t;
  }();
  return types;
}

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
  auto& types = KnownTypes();
  auto it = types.find(classname);
  return it == types.end() ? nullptr : it->second;
}

void LuaHelper::RegisterType(std::string fullName, std::type_index type) {
  auto& types = KnownTypes();
  if (auto it = types.find(fullName); it != types.end()) {
    if (it->second->type() == type) return;
    throw std::logic_error("LuaHelper.RegisterType: '" + fullName + "' is already another class");
  }
  auto entry = std::make_shared<const SystemType>(fullName, type);
  types.emplace(std::move(fullName), std::move(entry));
}

PanelManager* LuaHelper::GetPanelManager() { return AppFacade::Instance()->GetManager<PanelManager>(ManagerName::Panel); }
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
  Debug::LogWarning("OnJsonCallback data:>>" + platform::LogSafe(data) + " lenght:>>" + std::to_string(Utf16Length(data)));
  if (func.valid()) func.Call(data);
}

}  // namespace Corvane
