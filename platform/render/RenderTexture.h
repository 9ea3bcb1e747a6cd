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
  // An owner asking for an empty target has made a mistake it should hear
  // of: nullptr, with an error line, for a size below 1.
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 0);
  // Effects halve and quarter their sources, so a tiny screen asks for
  // sizes of 0: those are raised to 1 and the chain keeps working.
  static RenderTexture* GetTemporary(int width, int height, int depth = 0);
  // nullptr and textures that are not live temporaries are ignored.
  static void ReleaseTemporary(RenderTexture* texture);
  // Temporaries handed out and not released yet.
  static int temporaryCount();

  // A target that is destroyed reads as none; GlobalState::Reset sets none.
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
