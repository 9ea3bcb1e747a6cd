#pragma once
// Inside boot only: the steps of the start chain that later components
// provide, as Engine's setters stored them (StartGame.cpp).

#include <functional>

#include "boot/Engine.h"

struct ChainSteps {
  Engine::StepAdder packageDownload;
  Engine::StepAdder hotUpdate;
  std::function<void(platform::GameObject&)> inputHandler;
};

ChainSteps& TheChainSteps();
