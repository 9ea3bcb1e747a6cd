/*
 * Connects a camera to a texture widget through a render texture. Enabling takes a texture, either
 * a temporary one for this view or the one shared through the resource pool, and sets it on both
 * camera and widget; disabling detaches both and releases only what the view owns. LateUpdate
 * takes a new texture when the shown one has gone away.
 */
#include "ui/RenderModelTools.h"

#include "assets/LoaderItem.h"
#include "assets/ResourcePool.h"
#include "platform/core/GameObject.h"

using platform::render::RenderTexture;
using platform::render::RenderTextureFormat;
using platform::render::RenderTextureReadWrite;
namespace massload = com::engine::massload;

namespace {

RenderTexture* Temporary(int32_t width, int32_t height) {
  return RenderTexture::GetTemporary(width, height, 24, RenderTextureFormat::ARGB32, RenderTextureReadWrite::Default,
                                     4);
}

}  // namespace

void RenderModelTools::Awake() {
  // A camera assigned beforehand is kept.
  if (!ca) ca = GetComponent<platform::render::Camera>();
}

void RenderModelTools::OnEnable() {
  isEnabled_ = true;
  // Without a widget the component counts as enabled but takes no texture.
  if (!tex) return;
  TakeTexture();
}

void RenderModelTools::TakeTexture() {
  RenderTexture* texture = nullptr;
  ownsTexture_ = false;
  if (!cache) {
    texture = Temporary(texWidth, texHeight);
    ownsTexture_ = true;
  } else {
    massload::ResourcePool* pool = massload::ResourcePool::Instance();
    // The texture found is used whatever its size, so the first view's width and height hold for
    // all that share it. An asset of another type gives null, and nothing is shown.
    if (massload::LoaderItemPtr item = pool->GetCache(loaderFile))
      texture = dynamic_cast<RenderTexture*>(item->asset.get());
    else
      texture = Temporary(texWidth, texHeight);
    // The pool keeps the first record of a key and only logs later offers.
    auto record =
        massload::LoaderItem::build(massload::LoaderType::AssetBundle, loaderFile, {}, {}, massload::UnLoadType::Real,
                                    false, {}, false, massload::LoadLevel::LEVEL_200);
    record->asset = texture;
    pool->AddCache(loaderFile, record);
  }
  renderTexture_ = texture;
  showing_ = texture != nullptr;
  if (platform::render::Camera* camera = ca.get()) camera->targetTexture = texture;
  if (platform::toolkit::Texture* widget = tex.get()) widget->set_mainTexture(texture);
}

void RenderModelTools::LateUpdate() {
  // The pool released the shared texture under a view still showing it: the
  // camera would otherwise draw over the screen from now on.
  if (isEnabled_ && showing_ && !renderTexture_ && tex) TakeTexture();
}

void RenderModelTools::OnDisable() {
  if (!isEnabled_) return;
  isEnabled_ = false;
  if (platform::render::Camera* camera = ca.get()) camera->targetTexture = nullptr;
  if (platform::toolkit::Texture* widget = tex.get()) widget->set_mainTexture(nullptr);
  // Released after camera and widget let go of it. The flag decides rather than `cache`, which may
  // have been changed since the texture was taken.
  if (ownsTexture_) RenderTexture::ReleaseTemporary(renderTexture_.get());
  ownsTexture_ = false;
  showing_ = false;
  renderTexture_ = nullptr;
}
