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

// What a target's colour holds, as the engine numbers them; headless every
// target keeps 8-bit RGBA bytes and remembers the format it was asked for.
enum class RenderTextureFormat : int { ARGB32 = 0, Depth = 1, ARGBHalf = 2, RGB565 = 4, ARGB4444 = 5, Default = 7 };
// Whether colour is stored linear or sRGB; Default follows the project.
enum class RenderTextureReadWrite : int { Default = 0, Linear = 1, sRGB = 2 };

class RenderTexture final : public BaseTexture {
 public:
  // An owner asking for an empty target has made a mistake it should hear
  // of: nullptr, with an error line, for a size below 1.
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 0);
  // Effects halve and quarter their sources, so a tiny screen asks for
  // sizes of 0: those are raised to 1 and the chain keeps working.
  static RenderTexture* GetTemporary(int width, int height, int depth = 0);
  // The same with a colour format, colour space and samples per pixel for
  // anti-aliasing (1, 2, 4 or 8; another count goes down to the next of
  // those, at least 1).
  static RenderTexture* GetTemporary(int width, int height, int depth, RenderTextureFormat format,
                                     RenderTextureReadWrite readWrite, int antiAliasing);
  // nullptr and textures that are not live temporaries are ignored.
  static void ReleaseTemporary(RenderTexture* texture);
  // Temporaries handed out and not released yet.
  static int temporaryCount();
  // True while the texture is a temporary handed out and not released.
  static bool IsTemporary(const RenderTexture* texture);

  // A target that is destroyed reads as none; GlobalState::Reset sets none.
  static RenderTexture* active();
  static void set_active(RenderTexture* texture);

  int depth() const { return depth_; }
  RenderTextureFormat colorFormat() const { return colorFormat_; }
  RenderTextureReadWrite readWrite() const { return readWrite_; }
  int antiAliasing() const { return antiAliasing_; }
  MutableImageView view() { return {pixels_.data(), width_, height_}; }
  ImageView view() const { return {pixels_.data(), width_, height_}; }
  std::vector<uint8_t>& data() { return pixels_; }
  void Clear(Color color);

 private:
  RenderTexture(int width, int height, int depth);
  int depth_;
  RenderTextureFormat colorFormat_ = RenderTextureFormat::ARGB32;
  RenderTextureReadWrite readWrite_ = RenderTextureReadWrite::Default;
  int antiAliasing_ = 1;
};

}  // namespace platform::render
