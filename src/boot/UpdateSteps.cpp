#include "boot/UpdateSteps.h"

#include "boot/ClientUpdate.h"
#include "boot/DownloadPakage.h"
#include "boot/Engine.h"

void InstallUpdateSteps() {
  Engine::SetPackageDownloadStep([](platform::GameObject& engine, std::function<void()> done) {
    engine.AddComponent<DownloadPakage>();
    if (DownloadPakage* download = DownloadPakage::Instance()) download->Callback = std::move(done);
  });
  Engine::SetHotUpdateStep([](platform::GameObject& engine, std::function<void()> done) {
    engine.AddComponent<ClientUpdate>();
    if (ClientUpdate* update = ClientUpdate::Instance()) update->Callback = std::move(done);
  });
}
