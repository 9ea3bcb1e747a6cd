#include "app/client/FirstScene.h"

#include <iostream>

#include "boot/AppStart.h"
#include "boot/CameraMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/UICamera.h"

namespace client_app {

bool BuildFirstScene() {
  using platform::GameObject;
  const int uiLayer = CameraMgr::UILayer();
  if (uiLayer < 0) {
    std::cerr << "client: the setting \"uiLayerName\" names no layer\n";
    return false;
  }

  GameObject* mainCamera = GameObject::Create("Main Camera");
  mainCamera->set_tag("MainCamera");
  auto* cam = mainCamera->AddComponent<platform::render::Camera>();
  cam->cullingMask = ~(1 << uiLayer);

  GameObject* uiRoot = GameObject::Create("UIRoot");
  uiRoot->set_layer(uiLayer);
  GameObject* uiCameraGo = uiRoot->CreateChild("Camera");
  uiCameraGo->set_layer(uiLayer);
  auto* uiCam = uiCameraGo->AddComponent<platform::render::Camera>();
  uiCam->cullingMask = 1 << uiLayer;
  uiCameraGo->AddComponent<platform::toolkit::UICamera>();
  uiRoot->CreateChild("Container_Load")->set_layer(uiLayer);

  GameObject* boot = GameObject::Create("Boot");
  GameObject* start = boot->CreateChild("AppStart");
  start->AddComponent<AppStart>();
  return true;
}

}  // namespace client_app
