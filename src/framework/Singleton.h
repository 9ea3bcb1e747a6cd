#pragma once
// Singleton bases of the studio framework. The map editor carries its own
// copy of the framework, with instances separate from the game's: each copy
// is one instantiation of these templates with its own tag type, so the
// behaviour is written once.

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Object.h"

namespace framework_detail {

// A plain class made on first use with its parameterless constructor and
// kept for the whole run, until a global reset (platform::GlobalState)
// destroys it; the next use makes a new one. It is never destroyed at exit,
// when what its destructor touches may be gone.
template <class T, class Copy>
class SingletonBase {
 public:
  static T* Instance() {
    if (!*ms_instance) {
      *ms_instance = std::shared_ptr<T>(new T());
      platform::GlobalState::Register(platform::TypeNameOf<T>(), &Forget);
    }
    return ms_instance->get();
  }
  // The instance as a handle for those who do not own it (Lua): it reads
  // empty once the instance is gone.
  static std::weak_ptr<T> InstanceHandle() {
    Instance();
    return *ms_instance;
  }
  // Tests only, for one class alone in the middle of a test (everything else
  // resets through platform::GlobalState::Reset): destroys the instance; the
  // next Instance() makes a new one.
  static void ResetForTests() { Forget(); }

 protected:
  SingletonBase() = default;

 private:
  static void Forget() { ms_instance->reset(); }
  static inline std::shared_ptr<T>* const ms_instance = new std::shared_ptr<T>();
};

// A component on its own persistent object, named after the class. A T
// placed or added any other way is not the instance. The world's reset
// destroys it like any object; the next use makes a new one.
template <class T, class Copy>
class SingletonMonoBase : public platform::MonoBehaviour {
 public:
  static T* Instance() {
    if (ms_instance.get() == nullptr) CreateInstance();
    return ms_instance.get();
  }

  static T* CreateInstance() {
    if (ms_instance.get() == nullptr) {
      platform::GameObject* go = platform::GameObject::Create(platform::TypeNameOf<T>());
      platform::Object::DontDestroyOnLoad(go);
      ms_instance = go->AddComponent<T>();
    }
    return ms_instance.get();
  }

 protected:
  // For a component placed in a scene that makes itself the instance when it
  // first runs (the map editor's engine does): from then on Instance() gives
  // it, until it is destroyed.
  static void StoreAsInstance(T* self) { ms_instance = self; }

 private:
  static inline platform::Ref<T> ms_instance;
};

struct FrameworkCopy {};
struct MapEditorCopy {};

}  // namespace framework_detail

namespace Vexor {
template <class T>
using Singleton = framework_detail::SingletonBase<T, framework_detail::FrameworkCopy>;
template <class T>
using SingletonMono = framework_detail::SingletonMonoBase<T, framework_detail::FrameworkCopy>;
}  // namespace Vexor

namespace Vexor::MapEditor {
template <class T>
using Singleton = framework_detail::SingletonBase<T, framework_detail::MapEditorCopy>;
template <class T>
using SingletonMono = framework_detail::SingletonMonoBase<T, framework_detail::MapEditorCopy>;
}  // namespace Vexor::MapEditor
