#pragma once
// Cameras as the system sees them: which layers each one draws, which is
// the main camera, and how screen pixels map to rays into the world. Nothing
// is drawn; tests read the flags back.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Ray.h"
#include "platform/render/RenderTexture.h"

namespace platform::render {

// A component on a camera's object that works on the camera's picture:
// the source is what the camera (or the effect before) rendered, the
// destination what it hands on. Enabled effects run in the order they were
// added; a disabled one is skipped.
class ImageEffect {
 public:
  virtual ~ImageEffect() = default;
  virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

// Behaviours on a camera's object that take part in its rendering derive
// from this too: each render calls them, in the order of the object's
// components, right after the process-wide hooks of the same moment.
class CameraCallbacks {
 public:
  virtual ~CameraCallbacks() = default;
  virtual void OnPreCull() {}
  virtual void OnPreRender() {}
  virtual void OnPostRender() {}
};

// Which textures a camera renders beside its picture, as bits.
enum class DepthTextureMode : int { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
  return static_cast<DepthTextureMode>(static_cast<int>(a) | static_cast<int>(b));
}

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

  // Cameras render in rising depth (equal depths in creation order).
  float depth = 0;
  // Rendering clears the target to this colour: nothing else is drawn, so
  // captures carry these bytes through the effect chain.
  Color backgroundColor{0.192157f, 0.301961f, 0.47451f, 0.0f};
  // Where the camera draws; none: the screen (Graphics::screen()). A Ref,
  // so a target destroyed elsewhere reads as none instead of freed memory.
  Ref<RenderTexture> targetTexture;

  // Renders now, once: before-cull and before-render callbacks, the clear,
  // the image effects, the after-render callback. Enabled cameras on active
  // objects render this way each frame, in the loop's render phase.
  void Render();
  int renderCount() const { return renders_; }
  // Called with the camera for every camera's render; reset with GlobalState.
  static inline std::function<void(Camera*)> onPreCull, onPreRender, onPostRender;

  DepthTextureMode depthTextureMode = DepthTextureMode::None;

  // World to view space (the view looks down -z): derived from the
  // transform until set, and again after ResetWorldToCameraMatrix.
  Matrix4x4 worldToCameraMatrix() const;
  void set_worldToCameraMatrix(const Matrix4x4& m) {
    worldToCamera_ = m;
    customWorldToCamera_ = true;
  }
  void ResetWorldToCameraMatrix() { customWorldToCamera_ = false; }
  bool hasCustomWorldToCamera() const { return customWorldToCamera_; }
  // View to clip space: derived from the field of view (or orthographic
  // size), the aspect of the picture and the clip planes until set, and
  // again after ResetProjectionMatrix.
  Matrix4x4 projectionMatrix() const;
  void set_projectionMatrix(const Matrix4x4& m) {
    projection_ = m;
    customProjection_ = true;
  }
  void ResetProjectionMatrix() { customProjection_ = false; }

  // The target's size, or the whole screen (platform::Screen), in pixels.
  int pixelWidth() const;
  int pixelHeight() const;

  // The ray from the near plane through a screen point (pixels from the
  // bottom left; z is not used), in world space.
  Ray ScreenPointToRay(Vector3 screenPoint) const;
  // Where a world point shows on the screen: pixels, and z the distance in
  // front of the camera along its forward.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The same in viewport units: (0, 0) bottom left, (1, 1) top right.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // The world point at a screen point (pixels) that lies z in front of the
  // camera along its forward; the inverse of WorldToScreenPoint.
  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
  Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;

  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  // Every enabled camera on an active object, in the order they were created.
  static std::vector<Camera*> allCameras();
  // The first enabled camera that draws the layer, or nullptr.
  static Camera* FindForLayer(int layer);

  void Awake() override;

 private:
  int renders_ = 0;
  Matrix4x4 worldToCamera_ = Matrix4x4::identity();
  Matrix4x4 projection_ = Matrix4x4::identity();
  bool customWorldToCamera_ = false;
  bool customProjection_ = false;
};

// Binds Camera for Lua (cullingMask, Camera.main) in every Lua state made
// afterwards, with the engine types it derives from; calling it again adds
// nothing (Camera_lua.cpp).
void RegisterCameraLua();

}  // namespace platform::render
