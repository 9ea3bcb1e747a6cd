/*
 * Creates render targets and keeps the list of temporaries on loan. Create returns a target its
 * caller owns, while GetTemporary stores the only lasting owner in the Live list and gives out a
 * raw pointer, valid until ReleaseTemporary or a global reset removes the entry. The active target
 * is kept apart, in the shared render state.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/render/RenderState.h"

namespace platform::render {

namespace {

// The temporaries handed out; the active target lives with the rest of the
// render state, so one reset clears both.
std::vector<std::shared_ptr<RenderTexture>>& Live() {
  static std::vector<std::shared_ptr<RenderTexture>> live;
  return live;
}
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("RenderTexture", [] { Live().clear(); });

}  // namespace

// Both sides are widened to size_t before multiplying, so a large target does not overflow int;
// the pixels start as zero bytes, four per pixel.
RenderTexture::RenderTexture(int width, int height, int depth)
    : BaseTexture(width, height, TextureFormat::RGBA32, std::vector<uint8_t>(size_t(width) * size_t(height) * 4, 0)),
      depth_(depth) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depth) {
  if (width < 1 || height < 1) {
    LogSink::Write(LogType::Error,
                   "RenderTexture: size " + std::to_string(width) + " x " + std::to_string(height) + " is empty");
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not reach it.
  std::shared_ptr<RenderTexture> rt(new RenderTexture(width, height, depth));
  rt->set_name("RenderTexture");
  return rt;
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth) {
  auto rt = Create(std::max(1, width), std::max(1, height), depth);
  rt->set_name("TempBuffer");
  Live().push_back(rt);
  return rt.get();
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format,
                                           RenderTextureReadWrite readWrite, int antiAliasing) {
  RenderTexture* rt = GetTemporary(width, height, depth);
  rt->colorFormat_ = format;
  rt->readWrite_ = readWrite;
  int samples = 1;
  // The last allowed count not above the request wins: 3 gives 2, 16 gives 8, and 0 or 1 leaves 1.
  for (int allowed : {2, 4, 8})
    if (antiAliasing >= allowed) samples = allowed;
  rt->antiAliasing_ = samples;
  return rt;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  auto& live = Live();
  auto it = std::find_if(live.begin(), live.end(), [&](const auto& p) { return p.get() == texture; });
  if (texture == nullptr || it == live.end()) return;
  // The owner is moved out before the erase, so the object is still alive when DestroyImmediate
  // gets it and is freed when `keep` goes out of scope.
  std::shared_ptr<RenderTexture> keep = std::move(*it);
  live.erase(it);
  Object::DestroyImmediate(keep.get());
}

int RenderTexture::temporaryCount() { return static_cast<int>(Live().size()); }

bool RenderTexture::IsTemporary(const RenderTexture* texture) {
  if (texture == nullptr) return false;
  const auto& live = Live();
  return std::any_of(live.begin(), live.end(), [&](const auto& p) { return p.get() == texture; });
}

RenderTexture* RenderTexture::active() { return detail::State().activeTarget.get(); }
void RenderTexture::set_active(RenderTexture* texture) { detail::State().activeTarget.reset(texture); }

void RenderTexture::Clear(Color color) {
  // The colour is converted to bytes once, then copied over each group of four.
  const uint8_t px[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (size_t i = 0; i + 4 <= pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + std::ptrdiff_t(i));
}

}  // namespace platform::render
