#pragma once
// Components and their lifecycle.
//
// - Adding a component to an active object runs Awake at once, then OnEnable.
//   On an inactive object both wait until the object becomes active.
// - Start runs once, before the component's first FixedUpdate or Update.
// - OnEnable / OnDisable follow the component's enabled flag and the
//   object's active-in-hierarchy state.
// - Destroy is deferred to the end of the frame and is idempotent; it runs
//   OnDisable (when enabled) and then OnDestroy (when awoken).
// - Deactivating an object ends the routines of the behaviours on it and
//   below it; disabling a behaviour does not. A destroyed behaviour's
//   routines end with its destruction, at the end of the frame its Destroy
//   was asked in; none is resumed after its host ended (README.md).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const override;
  void set_name(std::string n) override;
  std::string ToString() const override;

  template <class T>
  T* GetComponent() const;

 protected:
  void DestroyNow() override;

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool isActiveAndEnabled() const;

 protected:
  virtual void EnabledChanged() {}

 private:
  friend class World;
  bool enabled_ = true;
};

// A scripted component: override the callbacks it needs.
class MonoBehaviour : public Behaviour {
 public:
  ~MonoBehaviour() override;

  // Starts a routine hosted by this component. Refused (empty handle, error
  // logged) while the object is inactive or being destroyed.
  Coroutine StartCoroutine(Routine routine, RoutineStart rule = RoutineStart::Now);
  void StopCoroutine(const Coroutine& c);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 protected:
  void DestroyNow() override;

 private:
  friend class World;
  friend class GameObject;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
  bool registered_ = false;
};

}  // namespace platform
