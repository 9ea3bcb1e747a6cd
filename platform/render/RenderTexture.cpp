#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderState.h"

namespace platform::render {

namespace {
Ref<RenderTexture>& Active() { return detail::State().activeTarget; }

uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depth) {
  if (width < 1 || height < 1) {
    LogSink::Write(LogType::Error, "RenderTexture: size " + std::to_string(width) + " x " + std::to_string(height) + " is empty");
    return nullptr;
  }
  std::shared_ptr<RenderTexture> t(new RenderTexture(width, height, depth));
  t->pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, '\0');
  return t;
}

RenderTexture* RenderTexture::active() { return Active().get(); }
void RenderTexture::set_active(RenderTexture* target) { Active() = target; }

void Camera::Render() {
  RenderTexture* target = targetTexture.get();
  if (target == nullptr) return;
  const char px[4] = {static_cast<char>(Channel(backgroundColor.r)), static_cast<char>(Channel(backgroundColor.g)),
                      static_cast<char>(Channel(backgroundColor.b)), static_cast<char>(Channel(backgroundColor.a))};
  for (size_t i = 0; i < target->pixels_.size(); i += 4) target->pixels_.replace(i, 4, px, 4);
  ++target->renders_;
}

std::shared_ptr<Texture2D> ReadPixels(Rect rect, std::string name) {
  const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
  const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
  if (w < 1 || h < 1) return nullptr;
  std::string rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, '\0');
  if (const RenderTexture* src = RenderTexture::active()) {
    for (int y = 0; y < h; ++y) {
      const int sy = y0 + y;
      if (sy < 0 || sy >= src->height()) continue;
      for (int x = 0; x < w; ++x) {
        const int sx = x0 + x;
        if (sx < 0 || sx >= src->width()) continue;
        rgba.replace((static_cast<size_t>(y) * w + x) * 4, 4, src->pixels(),
                     (static_cast<size_t>(sy) * src->width() + sx) * 4, 4);
      }
    }
  }
  return Texture2D::Create(std::move(name), w, h, rgba);
}

}  // namespace platform::render
