#include "app/client/FirstScene.h"

#include <iostream>

#include "boot/AppStart.h"
#include "boot/CameraMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/UICamera.h"
#include "platform/toolkit/UIRoot.h"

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

  // The UI lives far from the world, so that no world ray meets a widget;
  // its camera maps one UI unit to one pixel of the screen.
  GameObject* uiRoot = GameObject::Create("UIRoot");
  uiRoot->set_layer(uiLayer);
  uiRoot->transform()->set_position({0, 0, -10000});
  uiRoot->AddComponent<platform::toolkit::UIRoot>()->manualHeight = platform::Screen::height;
  GameObject* uiCameraGo = uiRoot->CreateChild("Camera");
  uiCameraGo->set_layer(uiLayer);
  uiCameraGo->transform()->set_localPosition({0, 0, -100});
  auto* uiCam = uiCameraGo->AddComponent<platform::render::Camera>();
  uiCam->cullingMask = 1 << uiLayer;
  uiCam->orthographic = true;
  uiCam->orthographicSize = static_cast<float>(platform::Screen::height) / 2.0f;
  uiCameraGo->AddComponent<platform::toolkit::UICamera>();
  // The panels' layer containers, the boot screen's "Container_Load" among them.
  for (const char* container : {"Container_Float", "Container_Main", "Container_UI", "Container_Alert",
                                "Container_Guider", "Container_Notice", "Container_Load", "Container_Aquire"}) {
    uiRoot->CreateChild(container)->set_layer(uiLayer);
  }

  GameObject* boot = GameObject::Create("Boot");
  GameObject* start = boot->CreateChild("AppStart");
  start->AddComponent<AppStart>();
  return true;
}

}  // namespace client_app
