#pragma once
// Image operations: what image effects do with the camera's pictures. Each
// one writes real pixels (through the material's shader program, or a plain
// copy) and is logged with a snapshot of the material's values at that
// moment, so a test reads what an effect fed its shader frame by frame.
// A destination of nullptr is the screen: an RGBA32 image of the screen's
// size that cameras without a target render into and captures read.

#include <span>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace platform::render {

struct ImageOperation {
  enum class Kind { Copy, Material, MultiTap };
  Kind kind = Kind::Copy;
  MaterialSnapshot material;  // empty for a copy
  int sourceWidth = 0, sourceHeight = 0;
  int destinationWidth = 0, destinationHeight = 0;
  bool toScreen = false;
  std::vector<Vector2> taps;
};

class Graphics {
 public:
  static void Blit(const BaseTexture* source, RenderTexture* destination);
  // Without a material (or with a destroyed one) this is a copy.
  static void Blit(const BaseTexture* source, RenderTexture* destination, const Material* material);
  static void BlitMultiTap(const BaseTexture* source, RenderTexture* destination, const Material* material,
                           std::span<const Vector2> taps);

  // The screen's image, sized to Screen::width x Screen::height at each call.
  static RenderTexture* screen();

  // Reads `rect` (pixels from the bottom left, truncated to whole pixels,
  // clipped to the image) of the active render target, or the screen, into
  // `into` at (destX, destY). False, with an error line, when `into` is
  // missing; pixels outside either image are left as they were.
  static bool ReadPixels(Texture2D* into, Rect rect, int destX, int destY);

  // The log of image operations since the last clear, at most the latest
  // kKeptOperations (the older half goes when it is full); switched off it
  // records nothing (the operations still run).
  static constexpr size_t kKeptOperations = 4096;
  static const std::vector<ImageOperation>& operations();
  static void ClearOperations();
  static void set_logOperations(bool on);
};

// Screenshots: the screen's image written as a PAM file (netpbm "P7",
// TUPLTYPE RGB_ALPHA, 8 bits a channel, top row first). Callers choose and
// check the path; a write that fails is logged and reported false.
class ScreenCapture {
 public:
  static bool CaptureScreenshot(const std::string& path);
  // The file's width, height and RGBA bytes (bottom row first, as textures
  // hold them); false for a file that is not such a PAM.
  static bool ReadScreenshot(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
};

// The graphics state that behaviours switch around a camera's render.
struct GL {
  // Front faces drawn as back faces: what a mirrored projection needs. The
  // headless renderer only records it; tests read it while cameras render.
  static inline bool invertCulling = false;

 private:
  static void ResetToStart() { invertCulling = false; }
  static inline const bool resetRegistered_ = GlobalState::Register("GL", &ResetToStart);
};

}  // namespace platform::render
