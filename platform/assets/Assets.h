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

// RGBA, 8 bits a channel, rows from the bottom up as the engine stores them.
class Texture2D final : public Object {
 public:
  // Sizes of at least 1; `rgba` holds width * height * 4 bytes, or is empty
  // for a transparent black texture. nullptr (with an error log) otherwise.
  static std::shared_ptr<Texture2D> Create(std::string name, int width, int height, std::string_view rgba = {});
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Channels scaled to 0..1; transparent black outside the texture.
  Color GetPixel(int x, int y) const;

 private:
  Texture2D(int width, int height, std::vector<uint8_t> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

// Binds TextAsset for Lua (text) in every Lua state made afterwards, with the
// engine types it derives from; calling it again adds nothing (Assets_lua.cpp).
void RegisterTextAssetLua();

}  // namespace platform
