/*
 * Builds text and image assets and reads single pixels back. Both Texture2D factories go through
 * SizeOk first and return nullptr with a logged error on refusal, so a texture that exists has
 * positive sizes and starts with a buffer that fits its format. GetPixel depends on that fit:
 * rawData hands out the vector itself, so whoever writes through it must keep its length.
 */
#include "platform/assets/Assets.h"

#include "platform/core/Log.h"

namespace platform {

std::shared_ptr<TextAsset> TextAsset::Create(std::string name, std::string bytes) {
  // The constructor is private, so make_shared cannot reach it; plain new inside this member can.
  std::shared_ptr<TextAsset> asset(new TextAsset(std::move(bytes)));
  asset->set_name(std::move(name));
  return asset;
}

int BytesPerPixel(TextureFormat format) { return format == TextureFormat::RGB24 ? 3 : 4; }

namespace {
bool SizeOk(const std::string& name, int width, int height) {
  if (width >= 1 && height >= 1) return true;
  LogSink::Write(LogType::Error, "Texture2D '" + name + "': sizes must be at least 1 (" + std::to_string(width) +
                                     " x " + std::to_string(height) + ").");
  return false;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::Create(std::string name, int width, int height, std::string_view rgba) {
  // Must come before the byte count: a negative side cast to uint64_t would turn into a huge
  // number.
  if (!SizeOk(name, width, height)) return nullptr;
  const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
  // Empty pixels pass here and become zeros below; otherwise a 2 x 2 image needs exactly 16 bytes.
  if (!rgba.empty() && rgba.size() != bytes) {
    LogSink::Write(LogType::Error, "Texture2D '" + name + "': " + std::to_string(rgba.size()) +
                                       " bytes of pixels for " + std::to_string(width) + " x " +
                                       std::to_string(height) + " RGBA (" + std::to_string(bytes) + " needed).");
    return nullptr;
  }
  std::vector<uint8_t> pixels(rgba.begin(), rgba.end());
  if (pixels.empty()) pixels.assign(bytes, 0);
  std::shared_ptr<Texture2D> tex(new Texture2D(width, height, TextureFormat::RGBA32, std::move(pixels)));
  tex->set_name(std::move(name));
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::Create(std::string name, int width, int height, TextureFormat format,
                                             bool mipChain) {
  if (!SizeOk(name, width, height)) return nullptr;
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(BytesPerPixel(format)), 0);
  std::shared_ptr<Texture2D> tex(new Texture2D(width, height, format, std::move(pixels)));
  tex->set_name(std::move(name));
  tex->mipChain_ = mipChain;
  return tex;
}

Color BaseTexture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const std::vector<uint8_t>& px = pixels();
  const size_t bpp = size_t(BytesPerPixel(format_));
  // In a 4 wide RGB24 texture, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
  const uint8_t* p = px.data() + (size_t(y) * size_t(width_) + size_t(x)) * bpp;
  switch (format_) {
    case TextureFormat::RGB24: return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    case TextureFormat::ARGB32: return {p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f, p[0] / 255.0f};
    case TextureFormat::RGBA32: break;
  }
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace platform
