#include "app/client/FirstScene.h"

#include "boot/AppStart.h"
#include "boot/CameraMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/UICamera.h"

namespace client_app {

void BuildFirstScene() {
  using platform::GameObject;

  GameObject* mainCamera = GameObject::Create("Main Camera");
  mainCamera->set_tag("MainCamera");
  auto* cam = mainCamera->AddComponent<platform::render::Camera>();
  cam->cullingMask = ~(1 << CameraMgr::UILayer());

  GameObject* uiRoot = GameObject::Create("UIRoot");
  uiRoot->set_layer(CameraMgr::UILayer());
  GameObject* uiCameraGo = uiRoot->CreateChild("Camera");
  uiCameraGo->set_layer(CameraMgr::UILayer());
  auto* uiCam = uiCameraGo->AddComponent<platform::render::Camera>();
  uiCam->cullingMask = 1 << CameraMgr::UILayer();
  uiCam->depth = 1;
  uiCameraGo->AddComponent<platform::toolkit::UICamera>();
  uiRoot->CreateChild("Container_Load")->set_layer(CameraMgr::UILayer());

  GameObject* boot = GameObject::Create("Boot");
  GameObject* start = boot->CreateChild("AppStart");
  start->AddComponent<AppStart>();
}

}  // namespace client_app
