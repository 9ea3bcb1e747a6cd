#pragma once
// The bases of the framework's components and the managers whose services
// come with their own subsystems (effects and panels, the network).

#include "lua_host/Facade.h"
#include "platform/core/Component.h"

class LuaManager;
class NetworkManager;
namespace Corvane {
class ResourceManager;
class TimerManager;
}  // namespace Corvane

// Looks the managers up by name on first use and keeps them.
class Base : public platform::MonoBehaviour {
 public:
  AppFacade* facade();
  ::LuaManager* LuaManager();
  Corvane::ResourceManager* ResManager();
  ::NetworkManager* NetManager();
  Corvane::TimerManager* TimerManager();

 private:
  platform::Ref<::LuaManager> m_LuaMgr;
  platform::Ref<Corvane::ResourceManager> m_ResMgr;
  platform::Ref<::NetworkManager> m_NetMgr;
  platform::Ref<Corvane::TimerManager> m_TimerMgr;
};

class Manager : public Base {};

class View : public Base {
 public:
  virtual void OnMessage(const std::any& /*message*/) {}
};

// Registered at start-up; their services arrive with the effects and panels
// and with the game-server connection.
class EffectManager : public Manager {};
class PanelManager : public Manager {};
class NetworkManager : public Manager {};

namespace Corvane {
// An empty manager, distinct from the studio framework's resource manager.
class ResourceManager : public Manager {};
}  // namespace Corvane
