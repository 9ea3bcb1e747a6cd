#pragma once
// Cameras as the system sees them: which layers each one draws, which is
// the main camera, and how screen pixels map to rays into the world. Nothing
// is drawn; tests read the flags back.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ray.h"
#include "platform/render/RenderTexture.h"

namespace platform::render {

// What a camera clears before it draws, with the engine's values.
enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public MonoBehaviour {
 public:
  // Bit i set: the camera draws layer i. All layers by default.
  int cullingMask = ~0;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;

  // The projection. A camera looks along its transform's forward (+z),
  // with +y up. Perspective: fieldOfView is the vertical angle in degrees.
  // Orthographic: orthographicSize is half the view's height in world units.
  bool orthographic = false;
  float fieldOfView = 60.0f;
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Where the camera draws: its target, or the screen when none.
  Ref<RenderTexture> targetTexture;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0};

  // One render now (RenderTexture.cpp): fills the target with the
  // background colour; nothing without a target.
  void Render();

  // The camera draws the whole screen (platform::Screen), in pixels.
  int pixelWidth() const;
  int pixelHeight() const;

  // The ray from the near plane through a screen point (pixels from the
  // bottom left; z is not used), in world space.
  Ray ScreenPointToRay(Vector3 screenPoint) const;
  // Where a world point shows on the screen: pixels, and z the distance in
  // front of the camera along its forward.
  Vector3 WorldToScreenPoint(Vector3 world) const;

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
