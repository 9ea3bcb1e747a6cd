#pragma once
// Base of every engine object (scene objects, components, assets) and the weak
// handle Ref<T> that system code and Lua proxies hold: a Ref reads as null once
// its object has been destroyed, and is never left dangling.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace platform {

// Class name without namespace, as the engine reports it ("MapEditorEngine").
std::string ShortTypeName(const std::type_info& type);
template <class T>
std::string TypeNameOf() {
  return ShortTypeName(typeid(T));
}

// How the editor side treats an object, as the engine's flags: hidden from
// the scene hierarchy, never saved with the scene. Bits, combined.
enum class HideFlags : int {
  None = 0,
  HideInHierarchy = 1,
  HideInInspector = 2,
  DontSaveInEditor = 4,
  NotEditable = 8,
  DontSaveInBuild = 16,
  DontUnloadUnusedAsset = 32,
  DontSave = 52,
  HideAndDontSave = 61,
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual const std::string& name() const { return name_; }
  virtual void set_name(std::string n) { name_ = std::move(n); }
  int64_t GetInstanceID() const { return id_; }

  // "name (ClassName)".
  virtual std::string ToString() const;

  // Nothing headless hides or saves by them; code and tests read them back.
  HideFlags hideFlags = HideFlags::None;

  // True once the object is gone for the engine: callbacks have run and it
  // has been removed from its scene. A deferred Destroy sets it at frame end.
  bool IsDestroyed() const { return destroyed_; }
  bool IsDestroyRequested() const { return destroyRequested_ || destroyed_; }

  // Destroys at the end of the current frame; a second call does nothing.
  static void Destroy(Object* object);
  // Destroys now, running the disable and destroy callbacks first.
  static void DestroyImmediate(Object* object);
  // Keeps a root scene object (or a component's root object) across scene loads.
  static void DontDestroyOnLoad(Object* object);

 protected:
  // Runs the destruction of this kind of object; called once.
  virtual void DestroyNow();
  void MarkDestroyed() { destroyed_ = true; }

 private:
  friend class World;
  std::string name_;
  int64_t id_;
  bool destroyed_ = false;
  bool destroyRequested_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { reset(object); }
  template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { reset(other.get()); }

  void reset(T* object = nullptr) {
    if (object == nullptr || object->IsDestroyed()) {
      weak_.reset();
      raw_ = nullptr;
      return;
    }
    weak_ = static_cast<const Object*>(object)->weak_from_this();
    raw_ = weak_.expired() ? nullptr : object;
  }

  // The object while it is alive, otherwise nullptr.
  T* get() const {
    if (raw_ == nullptr || weak_.expired()) return nullptr;
    return raw_->IsDestroyed() ? nullptr : raw_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return get() == other.get();
  }
  bool operator==(const T* other) const { return get() == other; }

 private:
  std::weak_ptr<const Object> weak_;
  T* raw_ = nullptr;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace platform
