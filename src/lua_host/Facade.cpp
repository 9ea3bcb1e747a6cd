#include "lua_host/Facade.h"

#include "lua_host/EffectManager.h"
#include "lua_host/GameManager.h"
#include "lua_host/LuaManager.h"
#include "lua_host/Managers.h"
#include "lua_host/NetworkManager.h"
#include "lua_host/PanelManager.h"
#include "lua_host/TimerManager.h"
#include "platform/core/GlobalState.h"
#include "settings/EngineHost.h"

namespace {
platform::Ref<platform::GameObject>& HostObject() {
  static platform::Ref<platform::GameObject> go;
  return go;
}
}  // namespace

std::map<std::string, platform::Ref<platform::Object>, std::less<>>& Facade::m_Managers() {
  static std::map<std::string, platform::Ref<platform::Object>, std::less<>> managers;
  return managers;
}

platform::Ref<platform::Object>* Facade::Lookup(std::string_view typeName) {
  auto& m = m_Managers();
  auto it = m.find(typeName);
  if (it == m.end()) return nullptr;
  if (!it->second) {
    // The component is gone (its object destroyed): the name is free again.
    m.erase(it);
    return nullptr;
  }
  return &it->second;
}

void Facade::AddManager(std::string_view typeName, platform::Object* obj) {
  if (Lookup(typeName) != nullptr) return;
  m_Managers().emplace(std::string(typeName), platform::Ref<platform::Object>(obj));
}

void Facade::RemoveManager(std::string_view typeName) {
  auto& m = m_Managers();
  auto it = m.find(typeName);
  if (it == m.end()) return;
  if (auto* c = dynamic_cast<platform::Component*>(it->second.get())) platform::Object::Destroy(c);
  m.erase(it);
}

platform::GameObject* Facade::AppGameManager() {
  auto& go = HostObject();
  if (!go) {
    platform::GameObject* found = EngineHost::Object();
    if (found == nullptr) found = platform::GameObject::Find("Engine");
    if (found == nullptr) {
      found = platform::GameObject::Create("Engine");
      platform::Object::DontDestroyOnLoad(found);
      EngineHost::Register(found);
    }
    go = found;
  }
  return go.get();
}

void Facade::ForgetManagers() {
  m_Managers().clear();
  HostObject() = nullptr;
}

const bool Facade::resetRegistered_ = platform::GlobalState::Register("Facade", &Facade::ForgetManagers);

AppFacade* AppFacade::Instance() {
  static AppFacade* instance = new AppFacade();
  return instance;
}

void AppFacade::StartUp() {
  AddManager<Corvane::LuaManager>(ManagerName::Lua);
  AddManager<Corvane::EffectManager>(ManagerName::Effect);
  AddManager<Corvane::PanelManager>(ManagerName::Panel);
  AddManager<Corvane::TimerManager>(ManagerName::Timer);
  AddManager<Corvane::NetworkManager>(ManagerName::Network);
  AddManager<Corvane::ResourceManager>(ManagerName::Resource);
  AddManager<Corvane::GameManager>(ManagerName::Game);
}
