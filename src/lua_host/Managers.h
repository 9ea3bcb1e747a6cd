#pragma once
// The bases of the framework's components and the managers whose services
// come with their own subsystems (effects and panels, the network).

#include "lua_host/Facade.h"
#include "platform/core/Component.h"

namespace Corvane {
class EffectManager;
class LuaManager;
class PanelManager;
class NetworkManager;
class ResourceManager;
class TimerManager;
}  // namespace Corvane

// Looks the managers up by name on first use and keeps them.
class Base : public platform::MonoBehaviour {
 public:
  AppFacade* facade();
  Corvane::LuaManager* LuaManager();
  Corvane::ResourceManager* ResManager();
  Corvane::NetworkManager* NetManager();
  Corvane::TimerManager* TimerManager();

 private:
  platform::Ref<Corvane::LuaManager> m_LuaMgr;
  platform::Ref<Corvane::ResourceManager> m_ResMgr;
  platform::Ref<Corvane::NetworkManager> m_NetMgr;
  platform::Ref<Corvane::TimerManager> m_TimerMgr;
};

class Manager : public Base {};

class View : public Base {
 public:
  virtual void OnMessage(const std::any& /*message*/) {}
};

namespace Corvane {
// The effect, panel and network managers have headers of their own.

// An empty manager, distinct from the studio framework's resource manager.
class ResourceManager : public Manager {};
}  // namespace Corvane
