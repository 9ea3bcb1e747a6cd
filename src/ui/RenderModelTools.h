#pragma once
// A camera that renders a 3D model into a texture a UI texture widget shows.
// The texture is taken when the component is enabled and given back when it
// is disabled. With `cache` the views share one texture through the
// resource pool under `loaderFile`; it belongs to the pool then and outlives
// the views. When the pool lets the shared texture go while a view still
// shows it, the view takes a new one before the next render.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/toolkit/Texture.h"

class RenderModelTools : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::toolkit::Texture> tex;
  int32_t texWidth = 1280;
  int32_t texHeight = 1280;
  // The camera on the same object, taken when the component is created.
  platform::Ref<platform::render::Camera> ca;
  bool cache = false;
  std::string loaderFile = "cameraRenderModelTexture";

  platform::render::RenderTexture* renderTexture() const { return renderTexture_.get(); }
  bool isEnabled() const { return isEnabled_; }

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void TakeTexture();
  platform::Ref<platform::render::RenderTexture> renderTexture_;
  bool isEnabled_ = false;
  // Whether a texture was shown since the enable (a pool release is told
  // apart from a view that never had one).
  bool showing_ = false;
  // The texture was taken for this view alone, so it goes back with it.
  bool ownsTexture_ = false;
};
