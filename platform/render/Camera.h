#pragma once
// Cameras as the system sees them: which layers each one draws, and which is
// the main camera. Nothing is drawn; tests read the flags back.

#include <vector>

#include "platform/core/Component.h"

namespace platform::render {

class Camera : public MonoBehaviour {
 public:
  // Bit i set: the camera draws layer i. All layers by default.
  int cullingMask = ~0;

  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  // Every enabled camera on an active object, in the order they were created.
  static std::vector<Camera*> allCameras();
  // The first enabled camera that draws the layer, or nullptr.
  static Camera* FindForLayer(int layer);

  void Awake() override;
};

// Binds Camera for Lua (cullingMask, Camera.main) in every Lua state made
// afterwards, with the engine types it derives from; calling it again adds
// nothing (Camera_lua.cpp).
void RegisterCameraLua();

}  // namespace platform::render
