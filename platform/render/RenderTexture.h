#pragma once
// Render targets: what a camera draws into instead of the screen, the
// target reads of pixels come from (RenderTexture::active), and the read
// itself. Nothing is drawn headless: a camera's render fills its target
// with the camera's background colour and counts the render, which is what
// a thumbnail maker or a screen capture can check.

#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Rect.h"

namespace platform {
class Texture2D;
}

namespace platform::render {

class RenderTexture final : public Object {
 public:
  // Sizes of at least 1 (nullptr, with an error line, otherwise); depth is
  // the depth buffer's bits, kept as given.
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depth);
  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  // RGBA, 4 bytes a pixel, rows from the bottom.
  const std::string& pixels() const { return pixels_; }
  int renders() const { return renders_; }

  // The target pixel reads come from; none: the screen, which headless has
  // nothing to read. A target that is destroyed reads as none.
  static RenderTexture* active();
  static void set_active(RenderTexture* target);

 private:
  friend class Camera;
  RenderTexture(int w, int h, int d) : width_(w), height_(h), depth_(d) {}
  int width_, height_, depth_;
  std::string pixels_;
  int renders_ = 0;
};

// The rectangle's pixels of the active target (whole pixels, the fractions
// cut off, clipped to the target) as a new texture of the rectangle's size,
// transparent black where the rectangle leaves the target or no target is
// active. nullptr for an empty rectangle.
std::shared_ptr<Texture2D> ReadPixels(Rect rect, std::string name = {});

}  // namespace platform::render
