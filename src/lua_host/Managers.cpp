#include "lua_host/Managers.h"

#include "lua_host/LuaManager.h"
#include "lua_host/NetworkManager.h"
#include "lua_host/TimerManager.h"

namespace {
template <class T>
T* Cached(platform::Ref<T>& ref, std::string_view name) {
  if (!ref) ref = AppFacade::Instance()->GetManager<T>(name);
  return ref.get();
}
}  // namespace

AppFacade* Base::facade() { return AppFacade::Instance(); }
Corvane::LuaManager* Base::LuaManager() { return Cached(m_LuaMgr, ManagerName::Lua); }
Corvane::ResourceManager* Base::ResManager() { return Cached(m_ResMgr, ManagerName::Resource); }
Corvane::NetworkManager* Base::NetManager() { return Cached(m_NetMgr, ManagerName::Network); }
Corvane::TimerManager* Base::TimerManager() { return Cached(m_TimerMgr, ManagerName::Timer); }
