#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string empty;
  return gameObject_ ? gameObject_->name() : empty;
}

void Component::set_name(std::string n) {
  if (gameObject_) gameObject_->set_name(std::move(n));
}

std::string Component::ToString() const { return name() + " (" + ShortTypeName(typeid(*this)) + ")"; }

void Component::DestroyNow() { World::Get().DestroyComponentNow(this); }

void Behaviour::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (auto* mb = dynamic_cast<MonoBehaviour*>(this)) {
    if (gameObject() && gameObject()->activeInHierarchy() && mb->awoken() && !IsDestroyRequested()) {
      if (on)
        World::Get().AwakeAndEnable(mb);
      else
        World::Get().DisableBehaviour(mb);
    }
  }
  EnabledChanged();
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !IsDestroyed();
}

MonoBehaviour::~MonoBehaviour() = default;

Coroutine MonoBehaviour::StartCoroutine(Routine routine, RoutineStart rule) {
  if (IsDestroyRequested() || gameObject() == nullptr || !gameObject()->activeInHierarchy()) {
    LogSink::Write(LogType::Error,
                   "Coroutine couldn't be started because the the game object '" + name() + "' is inactive!", this);
    return {};
  }
  return World::Get().StartRoutine(this, std::move(routine), rule);
}

void MonoBehaviour::StopCoroutine(const Coroutine& c) {
  auto task = c.task_.lock();
  if (task && task->host.get() == this) World::Get().StopRoutine(task);
}

void MonoBehaviour::StopAllCoroutines() { World::Get().StopRoutinesOf(this); }

void MonoBehaviour::DestroyNow() { World::Get().DestroyComponentNow(this); }

}  // namespace platform
