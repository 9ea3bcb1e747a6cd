/*
 * Renders queued objects into textures and shows each result as a sprite on the task's image.
 * Update starts a routine only while isCapture is false; the routine takes the front task,
 * activates its object, renders through its camera at the end of the frame, then hides the object
 * and hands over the sprite.
 */
#include "tools/map_editor/window/Capture.h"

#include <memory>
#include <utility>

#include "platform/assets/Assets.h"
#include "platform/assets/Sprite.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"

namespace Vexor::MapEditor {

using platform::render::Graphics;
using platform::render::RenderTexture;

void Capture::Update() {
  if (isCapture || tasks.empty()) return;
  StartCoroutine(IE_CaptureByCamera());
}

platform::Routine Capture::IE_CaptureByCamera() {
  if (tasks.empty()) co_return;
  CapTureInfo info = std::move(tasks.front());
  tasks.erase(tasks.begin());
  const int w = static_cast<int>(info.rect.width), h = static_cast<int>(info.rect.height);
  // A task lacking one of these, or with a side that truncates to 0 (0.9 does), is dropped.
  // isCapture is still false, so a later Update can take the next task.
  if (!info.camera || !info.imagre || !info.obj || w < 1 || h < 1) co_return;
  isCapture = true;
  info.obj->SetActive(true);
  co_await platform::EndOfFrame{};

  // Only the camera renders here: the target and the texture belong to this
  // routine until the sprite takes the texture.
  std::shared_ptr<platform::Texture2D> texture;
  if (platform::render::Camera* camera = info.camera.get()) {
    std::shared_ptr<RenderTexture> target = RenderTexture::Create(w, h, 1);
    RenderTexture* oldActive = RenderTexture::active();
    camera->targetTexture = target.get();
    camera->Render();
    RenderTexture::set_active(camera->targetTexture.get());
    texture = platform::Texture2D::Create(info.obj ? info.obj->name() : "", w, h);
    if (texture) {
      Graphics::ReadPixels(
          texture.get(), platform::Rect(info.rect.x, info.rect.y, static_cast<float>(w), static_cast<float>(h)), 0, 0);
    }
    // Detached before target, the local owner of the render texture, leaves scope.
    camera->targetTexture = nullptr;
    RenderTexture::set_active(oldActive);
  }
  co_await platform::EndOfFrame{};

  if (info.obj) info.obj->SetActive(false);
  if (info.imagre && texture) {
    auto sprite =
        platform::Sprite::Create(texture->name(), texture.get(),
                                 platform::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f});
    // The image is given a raw pointer, so made_ takes over ownership of the sprite and its
    // texture.
    info.imagre->sprite = sprite.get();
    made_.push_back(std::move(texture));
    made_.push_back(std::move(sprite));
  }
  isCapture = false;
}

}  // namespace Vexor::MapEditor
