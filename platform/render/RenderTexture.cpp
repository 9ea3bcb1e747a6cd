#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "platform/core/GlobalState.h"

namespace platform::render {

namespace {

struct Pool {
  std::vector<std::shared_ptr<RenderTexture>> live;
  Ref<RenderTexture> active;
};
Pool& P() {
  static Pool pool;
  return pool;
}
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("RenderTexture", [] { P() = Pool(); });

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : BaseTexture(width, height, TextureFormat::RGBA32, std::vector<uint8_t>(size_t(width) * size_t(height) * 4, 0)),
      depth_(depth) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depth) {
  std::shared_ptr<RenderTexture> rt(new RenderTexture(std::max(1, width), std::max(1, height), depth));
  rt->set_name("RenderTexture");
  return rt;
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth) {
  auto rt = Create(width, height, depth);
  rt->set_name("TempBuffer");
  P().live.push_back(rt);
  return rt.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  auto& live = P().live;
  auto it = std::find_if(live.begin(), live.end(), [&](const auto& p) { return p.get() == texture; });
  if (texture == nullptr || it == live.end()) return;
  std::shared_ptr<RenderTexture> keep = std::move(*it);
  live.erase(it);
  Object::DestroyImmediate(keep.get());
}

int RenderTexture::temporaryCount() { return static_cast<int>(P().live.size()); }

RenderTexture* RenderTexture::active() { return P().active.get(); }
void RenderTexture::set_active(RenderTexture* texture) { P().active.reset(texture); }

void RenderTexture::Clear(Color color) {
  const uint8_t px[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (size_t i = 0; i + 4 <= pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + std::ptrdiff_t(i));
}

}  // namespace platform::render
