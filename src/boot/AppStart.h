#pragma once
// The component of the first scene: prepares the engine settings, keeps the
// first scene's root across scene loads and creates the persistent "Engine"
// object with its `Engine` component. It removes itself once started.

#include "platform/core/Component.h"

class AppStart : public platform::MonoBehaviour {
 public:
  void Start() override;
  void Init();
};
