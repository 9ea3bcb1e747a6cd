#pragma once
// Screen capture for Lua: a screenshot file, the screen's pixels of a rect,
// or one camera's view, each handed to a callback as a new RGB24 texture at
// the end of the frame. The component ends (destroyed, or disabled when
// isAutoDestroy is off) after each call, also when nothing was captured.

#include <functional>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/render/Camera.h"

class CatchScreenTexture : public platform::MonoBehaviour {
 public:
  // The receiver owns the texture: it lives until Object.Destroy.
  using DelegateCaptureTexture = std::function<void(platform::Texture2D*)>;
  bool isAutoDestroy = true;

  // The screenshot goes to `fileName` under the persistent data folder; an
  // absolute name, ".." or anything leading out of the folder is refused
  // with an error line. False when nothing was written.
  bool CaptureByOrbis(const std::string& fileName);
  void CaptureByRect(platform::Rect rect, DelegateCaptureTexture onCaptureTexture);
  void CaptureByCamera(platform::render::Camera* camera, platform::Rect rect, DelegateCaptureTexture onCaptureTexture);

  void DealEnd();

 private:
  platform::Routine Capture(platform::Ref<platform::render::Camera> camera, bool byCamera, platform::Rect rect,
                            DelegateCaptureTexture onCaptureTexture);
};
