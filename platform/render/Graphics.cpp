/*
 * Carries out image operations on the CPU and moves pixels between textures, the screen image and
 * files. The blits all go through Run, which brings the source to RGBA32, calls the material's
 * shader program or copies, and then logs what it did. The log, its switch and the screen image
 * live in one shared state that the global reset replaces. The screen image is made on demand, and
 * pixel rows run from the bottom up in memory but from the top down in screenshot files.
 */
#include "platform/render/Graphics.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace platform::render {

namespace {

struct State {
  std::vector<ImageOperation> log;
  bool logging = true;
  std::shared_ptr<RenderTexture> screen;
};
// A function-local static is built on first use, so the state is ready even if another file's
// start-up code asks for it.
State& S() {
  static State s;
  return s;
}
// The reset assigns a fresh state, which empties the log, turns logging back on and drops the
// screen image.
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("Graphics", [] { S() = State(); });

// The source as RGBA32: shader programs read only that layout.
ImageView SourceView(const BaseTexture* source, std::vector<uint8_t>& scratch) {
  const std::vector<uint8_t>& px = source->pixels();
  // No copy is made here: the view points into the texture's own pixels. In the other case it
  // points into scratch, which must outlive it.
  if (source->format() == TextureFormat::RGBA32) return {px.data(), source->width(), source->height()};
  scratch.resize(size_t(source->width()) * size_t(source->height()) * 4);
  for (int y = 0; y < source->height(); ++y)
    for (int x = 0; x < source->width(); ++x) {
      const Color c = source->GetPixel(x, y);
      uint8_t* d = scratch.data() + (size_t(y) * size_t(source->width()) + size_t(x)) * 4;
      d[0] = ToByte(c.r), d[1] = ToByte(c.g), d[2] = ToByte(c.b), d[3] = ToByte(c.a);
    }
  return {scratch.data(), source->width(), source->height()};
}

// Equal sizes are copied in one block. Otherwise each destination pixel takes one source pixel
// without blending: going from 4 to 8 wide, x = 5 reads 5 * 4 / 8 = 2.
void Copy(ImageView src, MutableImageView dst) {
  if (src.width == dst.width && src.height == dst.height) {
    std::memcpy(dst.pixels, src.pixels, size_t(src.width) * size_t(src.height) * 4);
    return;
  }
  for (int y = 0; y < dst.height; ++y)
    for (int x = 0; x < dst.width; ++x)
      std::memcpy(dst.At(x, y), src.At(x * src.width / dst.width, y * src.height / dst.height), 4);
}

void Run(ImageOperation::Kind kind, const BaseTexture* source, RenderTexture* destination, const Material* material,
         std::span<const Vector2> taps) {
  RenderTexture* dst = destination != nullptr ? destination : Graphics::screen();
  // A missing source ends the call before anything is written or logged as an operation.
  if (source == nullptr || source->IsDestroyed()) {
    LogSink::Write(LogType::Error, "Graphics.Blit: no source image.");
    return;
  }
  if (material != nullptr && material->IsDestroyed()) material = nullptr;
  // The kind is corrected as well, so the log shows a copy when the material was absent or
  // destroyed.
  if (material == nullptr) kind = ImageOperation::Kind::Copy;
  std::vector<uint8_t> scratch;
  const ImageView src = SourceView(source, scratch);
  const Shader* shader = material != nullptr ? material->shader() : nullptr;
  if (source == dst) {
    // Reading and writing one image: work from a copy of the source.
    scratch.assign(src.pixels, src.pixels + size_t(src.width) * size_t(src.height) * 4);
  }
  const ImageView in = source == dst ? ImageView{scratch.data(), src.width, src.height} : src;
  // A material whose shader has no program still gets a plain copy, but its kind and values are
  // logged as given.
  if (shader != nullptr && shader->program()) {
    shader->program()(in, dst->view(), *material, taps);
  } else {
    Copy(in, dst->view());
  }
  State& s = S();
  if (!s.logging) return;
  ImageOperation op;
  op.kind = kind;
  // A snapshot is taken because the material may change or be destroyed before the log is read.
  if (material != nullptr) op.material = material->Snapshot();
  op.sourceWidth = source->width();
  op.sourceHeight = source->height();
  op.destinationWidth = dst->width();
  op.destinationHeight = dst->height();
  // This goes by the argument: passing screen() explicitly is logged as a texture destination.
  op.toScreen = destination == nullptr;
  op.taps.assign(taps.begin(), taps.end());
  // Only the latest operations are kept: a camera with image effects blits
  // every frame, and a client that runs for hours must not grow without end.
  if (s.log.size() >= Graphics::kKeptOperations)
    s.log.erase(s.log.begin(), s.log.begin() + Graphics::kKeptOperations / 2);
  s.log.push_back(std::move(op));
}

}  // namespace

void Graphics::Blit(const BaseTexture* source, RenderTexture* destination) {
  Run(ImageOperation::Kind::Copy, source, destination, nullptr, {});
}
void Graphics::Blit(const BaseTexture* source, RenderTexture* destination, const Material* material) {
  Run(ImageOperation::Kind::Material, source, destination, material, {});
}
void Graphics::BlitMultiTap(const BaseTexture* source, RenderTexture* destination, const Material* material,
                            std::span<const Vector2> taps) {
  Run(ImageOperation::Kind::MultiTap, source, destination, material, taps);
}

// A change of the screen size replaces the image, so its old pixels are lost and a pointer from an
// earlier call should not be kept. Sizes below 1 are raised to 1.
RenderTexture* Graphics::screen() {
  State& s = S();
  if (!s.screen || s.screen->width() != std::max(1, Screen::width) ||
      s.screen->height() != std::max(1, Screen::height)) {
    s.screen = RenderTexture::Create(std::max(1, Screen::width), std::max(1, Screen::height));
    s.screen->set_name("Screen");
  }
  return s.screen.get();
}

bool Graphics::ReadPixels(Texture2D* into, Rect rect, int destX, int destY) {
  if (into == nullptr || into->IsDestroyed()) {
    LogSink::Write(LogType::Error, "Texture2D.ReadPixels: no texture to read into.");
    return false;
  }
  const RenderTexture* from = RenderTexture::active() != nullptr ? RenderTexture::active() : screen();
  // The casts cut towards zero: a rect at x = 1.9 with width 2.8 starts at 1 and is 2 wide.
  const int rx = static_cast<int>(rect.x), ry = static_cast<int>(rect.y);
  const int rw = static_cast<int>(rect.width), rh = static_cast<int>(rect.height);
  const size_t bpp = size_t(BytesPerPixel(into->format()));
  std::vector<uint8_t>& out = into->rawData();
  for (int y = 0; y < rh; ++y) {
    // Source and destination rows are tested separately, so a rect that hangs over either image
    // still copies the part that fits both.
    const int sy = ry + y, dy = destY + y;
    if (sy < 0 || sy >= from->height() || dy < 0 || dy >= into->height()) continue;
    for (int x = 0; x < rw; ++x) {
      const int sx = rx + x, dx = destX + x;
      if (sx < 0 || sx >= from->width() || dx < 0 || dx >= into->width()) continue;
      const uint8_t* p = from->view().At(sx, sy);
      uint8_t* d = out.data() + (size_t(dy) * size_t(into->width()) + size_t(dx)) * bpp;
      // The source is RGBA. RGB24 drops the alpha, and ARGB32 moves it to the front.
      switch (into->format()) {
        case TextureFormat::RGB24: std::memcpy(d, p, 3); break;
        case TextureFormat::RGBA32: std::memcpy(d, p, 4); break;
        case TextureFormat::ARGB32: d[0] = p[3], d[1] = p[0], d[2] = p[1], d[3] = p[2]; break;
      }
    }
  }
  return true;
}

// This is the live log and not a copy: later operations and clears change what the reference
// shows.
const std::vector<ImageOperation>& Graphics::operations() { return S().log; }
void Graphics::ClearOperations() { S().log.clear(); }
void Graphics::set_logOperations(bool on) { S().logging = on; }

bool ScreenCapture::CaptureScreenshot(const std::string& path) {
  const RenderTexture* shot = Graphics::screen();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "P7\nWIDTH " << shot->width() << "\nHEIGHT " << shot->height()
      << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  const size_t row = size_t(shot->width()) * 4;
  // The last row in memory is the top of the picture, and the format wants the top row first.
  for (int y = shot->height() - 1; y >= 0; --y)
    out.write(reinterpret_cast<const char*>(shot->pixels().data() + size_t(y) * row), std::streamsize(row));
  // Closing flushes the buffered bytes, so a failure at that point is still seen by the check
  // below.
  out.close();
  if (!out) {
    LogSink::Write(LogType::Error, "ScreenCapture: could not write " + path);
    return false;
  }
  return true;
}

bool ScreenCapture::ReadScreenshot(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
  std::ifstream in(path, std::ios::binary);
  std::string line, magic;
  if (!std::getline(in, magic) || magic != "P7") return false;
  width = height = 0;
  // Header lines with other keys, such as DEPTH or MAXVAL, are passed over without being checked.
  while (std::getline(in, line) && line != "ENDHDR") {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "WIDTH") words >> width;
    if (key == "HEIGHT") words >> height;
  }
  // The last test catches a file that ended before its header did.
  if (width < 1 || height < 1 || line != "ENDHDR") return false;
  // The header is the file's word: the pixels it promises must be there.
  const std::streampos pixelsAt = in.tellg();
  in.seekg(0, std::ios::end);
  const auto available = static_cast<unsigned long long>(in.tellg() - pixelsAt);
  in.seekg(pixelsAt);
  // The product fits in 64 bits even for the largest int sizes: 4 * (2^31 - 1)^2 is just below
  // 2^64. Checking before the buffer is sized keeps a false header from claiming memory.
  if (static_cast<unsigned long long>(width) * 4 * static_cast<unsigned long long>(height) > available) return false;
  const size_t row = size_t(width) * 4;
  rgba.assign(row * size_t(height), 0);
  // Rows are filled from the last to the first, which undoes the order used when writing.
  for (int y = height - 1; y >= 0; --y)
    if (!in.read(reinterpret_cast<char*>(rgba.data() + size_t(y) * row), std::streamsize(row))) return false;
  return true;
}

}  // namespace platform::render
