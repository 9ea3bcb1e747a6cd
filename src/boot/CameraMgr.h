#pragma once
// The camera register: the main camera, the UI camera and (set by Lua) the
// battle grid's camera. The first register to initialise stays the instance.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

class CameraMgr : public platform::MonoBehaviour {
 public:
  static CameraMgr* Instance() { return instance_.get(); }

  platform::Ref<platform::render::Camera> MainCamera;
  platform::Ref<platform::render::Camera> GridCamera;
  platform::Ref<platform::render::Camera> UICamera;

  void Start() override { Init(); }
  void Init();

  // The layer the UI widget toolkit draws on: the setting "uiLayerName".
  static int UILayer();

 private:
  static inline platform::Ref<CameraMgr> instance_;
};
