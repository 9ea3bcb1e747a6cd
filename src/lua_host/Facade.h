#pragma once
// The Lua framework's facade: the registry of its managers by name, all of
// them components of the persistent "Engine" object.

#include <any>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"

struct ManagerName {
  static constexpr std::string_view Lua = "LuaManager";
  static constexpr std::string_view Effect = "EffectManager";
  static constexpr std::string_view Panel = "PanelManager";
  static constexpr std::string_view Timer = "TimeManager";
  static constexpr std::string_view Network = "NetworkManager";
  static constexpr std::string_view Resource = "ResourceManager";
  static constexpr std::string_view Game = "GameManager";
  static constexpr std::string_view Sound = "SoundManager";
  static constexpr std::string_view Thread = "ThreadManager";
  static constexpr std::string_view ObjectPool = "ObjectPoolManager";
};

class Facade {
 public:
  virtual ~Facade() = default;

  // The manager registered under the name, or a new T component on "Engine"
  // registered under it. A manager of another type is an error.
  template <class T>
  T* AddManager(std::string_view typeName) {
    if (auto* found = Lookup(typeName)) return Cast<T>(*found, typeName);
    T* manager = AppGameManager()->AddComponent<T>();  // its creation callback runs here
    m_Managers().emplace(std::string(typeName), platform::Ref<platform::Object>(manager));
    return manager;
  }

  // The registered manager, or nullptr when the name is not registered (or
  // its component is gone). A manager of another type is an error.
  template <class T>
  T* GetManager(std::string_view typeName) {
    auto* found = Lookup(typeName);
    return found ? Cast<T>(*found, typeName) : nullptr;
  }

  // Registers obj unless the name is taken.
  void AddManager(std::string_view typeName, platform::Object* obj);
  void RemoveManager(std::string_view typeName);

  // "Engine", found by name on first use or made.
  static platform::GameObject* AppGameManager();

 protected:
  static std::map<std::string, platform::Ref<platform::Object>, std::less<>>& m_Managers();

 private:
  static platform::Ref<platform::Object>* Lookup(std::string_view typeName);
  // A global reset forgets every registration (the running client never resets).
  static void ForgetManagers();
  static const bool resetRegistered_;
  template <class T>
  static T* Cast(platform::Ref<platform::Object>& ref, std::string_view typeName) {
    platform::Object* o = ref.get();
    if (o == nullptr) return nullptr;
    auto* t = dynamic_cast<T*>(o);
    if (t == nullptr) throw std::logic_error("manager '" + std::string(typeName) + "' is of another type");
    return t;
  }
};

class AppFacade : public Facade {
 public:
  static AppFacade* Instance();
  // Registers the seven managers on "Engine", in order.
  void StartUp();
};
