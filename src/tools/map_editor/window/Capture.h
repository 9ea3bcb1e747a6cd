#pragma once
// The thumbnail maker: renders each queued piece's model with its camera
// into a texture and sets it as the item's icon, one capture at a time,
// each spread over two frame ends so the start does not render every model
// in one frame.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Rect.h"
#include "platform/core/Routine.h"
#include "platform/gui/Graphic.h"
#include "platform/render/Camera.h"

namespace Vexor::MapEditor {

struct CapTureInfo {
  platform::Ref<platform::render::Camera> camera;
  platform::Ref<platform::gui::Image> imagre;
  platform::Ref<platform::GameObject> obj;
  platform::Rect rect;

  CapTureInfo(platform::render::Camera* c, platform::gui::Image* image, platform::GameObject* o, platform::Rect r)
      : camera(c), imagre(image), obj(o), rect(r) {}
};

class Capture : public platform::MonoBehaviour {
 public:
  std::vector<CapTureInfo> tasks;
  bool isCapture = false;

  void CaptureByCamera(CapTureInfo info) { tasks.push_back(std::move(info)); }
  // The capture of the first queued request, taken off the queue.
  platform::Routine IE_CaptureByCamera();

  void Update() override;

 private:
  // The thumbnails' textures and sprites, which the icons only point to.
  std::vector<std::shared_ptr<platform::Object>> made_;
};

}  // namespace Vexor::MapEditor
