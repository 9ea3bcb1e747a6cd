#include "boot/UpdateSteps.h"

#include "boot/ClientUpdate.h"
#include "boot/Engine.h"

void InstallUpdateSteps() {
  Engine::SetHotUpdateStep([](platform::GameObject& engine, std::function<void()> done) {
    engine.AddComponent<ClientUpdate>();
    if (ClientUpdate* update = ClientUpdate::Instance()) update->Callback = std::move(done);
  });
}
