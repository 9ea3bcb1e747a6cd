#pragma once
// The persistent "Engine" scene object, as the layers below the start-up
// driver see it. The start-up driver registers its object when it starts;
// the asset queue, the task runner and the managers attach to it.

#include "platform/core/GameObject.h"

struct EngineHost {
  // The object of the start-up driver's instance, or nullptr when there is
  // none (not started yet, or destroyed).
  static platform::GameObject* Object() { return object_.get(); }
  static void Register(platform::GameObject* go) { object_ = go; }

 private:
  static inline platform::Ref<platform::GameObject> object_;
};
