#include "effects/CatchScreenTexture.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Text.h"
#include "platform/render/Graphics.h"

namespace fs = std::filesystem;
using platform::render::Graphics;
using platform::render::RenderTexture;

namespace {

// Captured textures stay alive until their receiver destroys them, as the
// engine's textures do; destroyed ones are let go at the next capture.
std::vector<std::shared_ptr<platform::Texture2D>>& Captured() {
  static std::vector<std::shared_ptr<platform::Texture2D>> kept;
  return kept;
}
[[maybe_unused]] const bool kResetRegistered =
    platform::GlobalState::Register("CatchScreenTexture", [] { Captured().clear(); });

// The file's place under the persistent folder, or "" when the name would
// lead elsewhere.
std::string Resolve(const std::string& name) {
  const fs::path rel(name);
  if (name.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return "";
  for (const auto& part : rel)
    if (part == "..") return "";
  const fs::path root = fs::path(platform::Application::persistentDataPath);
  if (root.empty()) return "";
  return (root / rel).lexically_normal().string();
}

// One side of a capture: the rectangle comes from Lua, and a capture is never
// larger than the image it reads (a NaN or huge side is no reason to
// allocate more).
int CaptureSide(float side, int imageSide) {
  if (!(side >= 1)) return 1;  // NaN too
  return side >= float(imageSide) ? std::max(1, imageSide) : static_cast<int>(side);
}

}  // namespace

bool CatchScreenTexture::CaptureByOrbis(const std::string& fileName) {
  const std::string path = Resolve(fileName);
  bool written = false;
  if (path.empty()) {
    platform::LogSink::Write(platform::LogType::Error,
                             "CatchScreenTexture: refused the screenshot name \"" + platform::LogSafe(fileName) +
                                 "\" (it must stay inside the persistent data folder).",
                             this);
  } else {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    written = platform::render::ScreenCapture::CaptureScreenshot(path);
  }
  DealEnd();
  return written;
}

void CatchScreenTexture::CaptureByRect(platform::Rect rect, DelegateCaptureTexture onCaptureTexture) {
  if (!onCaptureTexture) return DealEnd();
  StartCoroutine(Capture(nullptr, false, rect, std::move(onCaptureTexture)));
}

void CatchScreenTexture::CaptureByCamera(platform::render::Camera* camera, platform::Rect rect,
                                         DelegateCaptureTexture onCaptureTexture) {
  if (!onCaptureTexture) return DealEnd();
  StartCoroutine(Capture(camera, true, rect, std::move(onCaptureTexture)));
}

platform::Routine CatchScreenTexture::Capture(platform::Ref<platform::render::Camera> camera, bool byCamera,
                                              platform::Rect rect, DelegateCaptureTexture onCaptureTexture) {
  co_await platform::EndOfFrame{};
  std::shared_ptr<RenderTexture> target;
  RenderTexture* oldTarget = nullptr;
  RenderTexture* oldActive = RenderTexture::active();
  if (byCamera && camera) {
    target = RenderTexture::Create(std::max(1, platform::Screen::width), std::max(1, platform::Screen::height), 0);
    oldTarget = camera->targetTexture.get();
    camera->targetTexture = target.get();
    camera->Render();
    RenderTexture::set_active(target.get());
  }
  const RenderTexture* image = RenderTexture::active() != nullptr ? RenderTexture::active() : Graphics::screen();
  auto tex =
      platform::Texture2D::Create("CaptureTexture", CaptureSide(rect.width, image->width()),
                                  CaptureSide(rect.height, image->height()), platform::TextureFormat::RGB24, false);
  Graphics::ReadPixels(tex.get(), rect, 0, 0);
  tex->Apply();
  if (target) {
    // The camera's own target (none, usually) and the active one come back.
    if (camera) camera->targetTexture = oldTarget;
    RenderTexture::set_active(oldActive);
    platform::Object::DestroyImmediate(target.get());
    target.reset();
  }
  auto& kept = Captured();
  std::erase_if(kept, [](const auto& t) { return t->IsDestroyed(); });
  kept.push_back(tex);
  onCaptureTexture(tex.get());
  DealEnd();
}

void CatchScreenTexture::DealEnd() {
  if (isAutoDestroy) {
    Destroy(this);
  } else {
    set_enabled(false);
  }
}
