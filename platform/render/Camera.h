#pragma once
// Cameras as the system sees them: which layers each one draws, and which is
// the main camera. Nothing is drawn; tests read the flags back.

#include <vector>

#include "platform/core/Component.h"

namespace platform::render {

// What a camera clears before it draws, with the engine's values.
enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public MonoBehaviour {
 public:
  // Bit i set: the camera draws layer i. All layers by default.
  int cullingMask = ~0;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;

  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  // Every enabled camera on an active object, in the order they were created.
  static std::vector<Camera*> allCameras();
  // The first enabled camera that draws the layer, or nullptr.
  static Camera* FindForLayer(int layer);

  void Awake() override;
};

}  // namespace platform::render
