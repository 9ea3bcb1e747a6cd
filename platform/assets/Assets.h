#pragma once
// Assets that bundles hold besides object templates. Like every engine object
// they are owned through shared_ptr (their bundle, or the released-asset
// store once the bundle is unloaded) and handed out as raw pointers that code
// keeps in Ref<T>.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

// Bytes as they were packed; zeros included, no encoding assumed.
class TextAsset final : public Object {
 public:
  static std::shared_ptr<TextAsset> Create(std::string name, std::string bytes);
  const std::string& bytes() const { return bytes_; }
  // The same bytes read as text (scripts, tables); the caller decides the encoding.
  std::string text() const { return bytes_; }

 private:
  explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string bytes_;
};

// How a texture's bytes are laid out, pixel by pixel.
enum class TextureFormat {
  RGBA32,  // red, green, blue, alpha: 4 bytes
  ARGB32,  // alpha, red, green, blue: 4 bytes
  RGB24,   // red, green, blue: 3 bytes (alpha reads as 1)
};
int BytesPerPixel(TextureFormat format);

// What every texture has: a size and its pixels, rows from the bottom up as
// the engine stores them. Texture2D is an image asset; render targets
// (platform/render) are textures too, so materials hold either.
class BaseTexture : public Object {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  // width * height * BytesPerPixel(format) bytes.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Channels scaled to 0..1; transparent black outside the texture.
  Color GetPixel(int x, int y) const;

 protected:
  BaseTexture(int width, int height, TextureFormat format, std::vector<uint8_t> pixels)
      : width_(width), height_(height), format_(format), pixels_(std::move(pixels)) {}
  int width_;
  int height_;
  TextureFormat format_;
  std::vector<uint8_t> pixels_;
};

// An image: RGBA32 unless made with another format.
class Texture2D final : public BaseTexture {
 public:
  // Sizes of at least 1; `rgba` holds width * height * 4 bytes, or is empty
  // for a transparent black texture. nullptr (with an error log) otherwise.
  static std::shared_ptr<Texture2D> Create(std::string name, int width, int height, std::string_view rgba = {});
  // A transparent black texture of the format; `mipChain` is only recorded
  // (nothing samples mip levels headless). nullptr (with an error log) for
  // sizes below 1.
  static std::shared_ptr<Texture2D> Create(std::string name, int width, int height, TextureFormat format,
                                           bool mipChain);
  bool mipChain() const { return mipChain_; }

  // The bytes to write (ReadPixels, a decoder); the size stays fixed.
  std::vector<uint8_t>& rawData() { return pixels_; }
  // Hands the written pixels to the graphics side; headless it only counts.
  void Apply() { ++applyCount_; }
  int applyCount() const { return applyCount_; }

 private:
  Texture2D(int width, int height, TextureFormat format, std::vector<uint8_t> pixels)
      : BaseTexture(width, height, format, std::move(pixels)) {}
  bool mipChain_ = false;
  int applyCount_ = 0;
};

// Binds TextAsset for Lua (text) in every Lua state made afterwards, with the
// engine types it derives from; calling it again adds nothing (Assets_lua.cpp).
void RegisterTextAssetLua();

}  // namespace platform
