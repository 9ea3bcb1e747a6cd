#pragma once
// Render targets: RGBA32 images a camera or an image operation writes into.
// Made by their owner (Create) or borrowed from the pool of temporaries
// (GetTemporary / ReleaseTemporary, counted so tests see leaks). A released
// temporary is destroyed: a Ref to it reads nullptr, never freed memory.
// `active` is where ReadPixels reads from (the screen when none).

#include <memory>

#include "platform/assets/Assets.h"
#include "platform/core/Math.h"
#include "platform/render/Image.h"

namespace platform::render {

class RenderTexture final : public BaseTexture {
 public:
  // Sizes below 1 are raised to 1 (the engine refuses to make none).
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 0);
  static RenderTexture* GetTemporary(int width, int height, int depth = 0);
  // nullptr and textures that are not live temporaries are ignored.
  static void ReleaseTemporary(RenderTexture* texture);
  // Temporaries handed out and not released yet.
  static int temporaryCount();

  static RenderTexture* active();
  static void set_active(RenderTexture* texture);

  int depth() const { return depth_; }
  MutableImageView view() { return {pixels_.data(), width_, height_}; }
  ImageView view() const { return {pixels_.data(), width_, height_}; }
  std::vector<uint8_t>& data() { return pixels_; }
  void Clear(Color color);

 private:
  RenderTexture(int width, int height, int depth);
  int depth_;
};

}  // namespace platform::render
